#pragma once

// One booted simulator of the running work: that it belongs to no project and holds memory,
// and its shut-down. Whether a shut-down runs is the doorman's to know, so the button says so
// also for one started elsewhere and after the page was left and shown again. Once the running
// work no longer lists it, the page shows nothing.

#include "Tavrin/ReadModel/RunningSnapshot.h"

#include <QWidget>

#include <optional>

class QPushButton;

namespace tavrin {

class DetailPage;
class RunningReading;
struct RunningOrders;

class SimulatorPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SimulatorPage)

public:
    // `now`: the moment the page is shown, which its "last used" line counts from.
    SimulatorPage(const RunningReading& running, RunningOrders& orders, Abraeumer::Simulator simulator,
                  const QDateTime& now, QWidget* parent = nullptr);

    // The simulator of the doorman's last snapshot with this identifier; none without one.
    static std::optional<Abraeumer::Simulator> find(const RunningReading& work, const QString& udid);
    // "booted" without a last use, else when it was last used.
    static QString when(const Abraeumer::Simulator& simulator, const QDateTime& now);

    QPushButton& shutDownButton() const { return *m_button; }
    // Whether the page shows: not once the running work no longer lists the simulator.
    bool listed() const;

private:
    void refresh();

    const RunningReading& m_running;
    RunningOrders& m_orders;
    Abraeumer::Simulator m_simulator;
    DetailPage* m_page;
    QPushButton* m_button;
};

} // namespace tavrin
