#pragma once

// One hourly round of the maintenance service: the daily run first, then, unless the machine
// is under load or the Claude limit is nearly used up, the due weekly, monthly and quarterly
// runs one after the other, each cadenced run with the full budget of AI calls. Only one tick
// runs at a time: a tick started while another is under way (the bridge's beside the hourly
// one) is dropped, so two ticks never interleave their runs. GUI thread.

#include "Tavrin/Maintenance/CadencePlan.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>

#include <functional>

namespace tavrin {

class MaintenanceRuns;

class MaintenanceTick final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MaintenanceTick)

public:
    using Clock = std::function<QDateTime()>;

    enum class Outcome {
        Off, // the service is switched off: nothing ran
        Busy, // another tick was under way: this one did nothing
        PausedLoad, // only the daily run ran
        PausedLimit, // only the daily run ran
        Dispatched, // the daily run and the due cadenced runs ran
    };
    struct Report {
        Outcome outcome = Outcome::Off;
        CadencePlan plan; // what the dispatch started; empty unless dispatched
    };

    // `runs` must outlive the tick.
    explicit MaintenanceTick(MaintenanceRuns& runs, Clock clock, QObject* parent = nullptr);

    QCoro::Task<Report> run();
    bool running() const { return m_running; }

private:
    QCoro::Task<CadencePlan> dispatch();

    MaintenanceRuns& m_runs;
    Clock m_clock;
    bool m_running = false;
};

} // namespace tavrin
