#pragma once

// The "Still Running" list (StillRunningRows): the projects with a dev server or container up,
// the quiet ones first, each opening its project's page, then the booted simulators, each with
// its shut-down. A ring turns until the first sweep is in. The rows follow the doorman's running
// work, the steering rows and the selection.

#include "Tavrin/Hygiene/Views/StillRunningRows.h"
#include "Tavrin/MainWindow/Views/SelectingList.h"
#include "Tavrin/Store/StoreAspect.h"

namespace tavrin {

class BusyMark;
class RunningReading;
struct RunningOrders;
class WibbeltStore;

class StillRunningList final : public SelectingList {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StillRunningList)

public:
    StillRunningList(WibbeltStore& store, const RunningReading& running, RunningOrders& orders,
                     QWidget* parent = nullptr);

    // The texts drawn, top to bottom, for tests.
    QStringList texts() const { return rows().texts(); }
    bool waiting() const;
    void refresh();
    // What the rows are built from now.
    static StillRunningRows::Inputs inputsOf(WibbeltStore& store, const RunningReading& running);

private:
    void storeChanged(StoreAspects aspects);
    void runAction(const QString& key, const QString& action);

    WibbeltStore& m_store;
    const RunningReading& m_running;
    RunningOrders& m_orders;
    QWidget* m_waiting;
};

} // namespace tavrin
