#pragma once

// The store's minute tick: once a minute, window shown or not, it runs the steps features
// added (the agents' limits with their pipeline of alerts, warnings, pace samples and pauses;
// every fifth pass the token use and the vault index; every second pass the running sessions).
// Passes are counted from 0; a step runs on the passes whose number is a multiple of its
// `every`. Awaited steps run one after the other in the order added; a step that is not
// awaited is started and left running, and never started again while its last run is under way.
// The first pass runs when the tick starts, each next one a period after the previous pass
// ended; the waits count time the machine spends suspended. Runs on the GUI thread.

#include "Tavrin/Store/SuspendAwareWait.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <vector>

namespace tavrin {

class MinuteTick final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MinuteTick)

public:
    using Step = std::function<QCoro::Task<>()>;

    static constexpr std::chrono::milliseconds defaultPeriod = std::chrono::seconds(60);
    // The period: WIBBELT_MINUTE_TICK_MS when it holds a positive number of milliseconds (for
    // tests of the running program), else a minute.
    static std::chrono::milliseconds configuredPeriod();

    explicit MinuteTick(std::chrono::milliseconds period = configuredPeriod(), QObject* parent = nullptr);

    // `every` below 1 counts as 1. A name added twice is a programming error: the second is
    // ignored with a warning.
    void addStep(const QString& name, Step step, int every = 1, bool awaited = true);
    // The names of the steps, in the order they run.
    QStringList stepNames() const;

    // Starts the tick once; later calls do nothing.
    void start();
    bool started() const { return m_started; }
    std::chrono::milliseconds period() const { return m_period; }

Q_SIGNALS:
    // After the awaited steps of each pass, with the pass's number (the first pass is 0).
    void passEnded(int pass);

private:
    struct NamedStep {
        QString name;
        Step step;
        int every = 1;
        bool awaited = true;
    };

    QCoro::Task<> runPass(int pass);
    // Starts a step that is not awaited unless its last run is still under way.
    QCoro::Task<> runDetached(QString name, Step step);

    std::chrono::milliseconds m_period;
    std::vector<NamedStep> m_steps;
    QSet<QString> m_running;
    bool m_started = false;
    int m_pass = 0;
    SuspendAwareWait m_wait;
};

} // namespace tavrin
