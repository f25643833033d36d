/*
 * Connects the pure row builder to live data: a change in the running work, the steering or the
 * known projects rebuilds all rows, while navigation alone only follows the selection. A row's
 * action comes back as key and caption and is matched against the current snapshot before an order
 * goes out.
 */
#include "Tavrin/Hygiene/Views/StillRunningList.h"

#include "Tavrin/DesignKit/WaitingRing.h"
#include "Tavrin/Hygiene/RunningOrders.h"
#include "Tavrin/MainWindow/ListHelpers.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/RunningReading.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/Steering/Views/PathVerdictMark.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

StillRunningList::StillRunningList(WibbeltStore& store, const RunningReading& running, RunningOrders& orders,
                                   QWidget* parent)
    : SelectingList(store, parent), m_store(store), m_running(running), m_orders(orders), m_waiting(waitingRing())
{
    setHeader(m_waiting);
    running.watchRunning(this, [this] { refresh(); });
    watchSteering(store, this, [this] { refresh(); });
    connect(&store, &WibbeltStore::changed, this, &StillRunningList::storeChanged);
    connect(this, &RowListView::actionChosen, this, &StillRunningList::runAction);
    refresh();
    markRowsShowOnly(); // a row shows its page
}

// True only while there is no snapshot; one that lists nothing counts as an answer and ends the
// waiting.
bool StillRunningList::waiting() const
{
    return !m_running.running().has_value();
}

// The callbacks refer to `store` and `running`, so the result must not outlive either. `now` is
// copied into the mark callback, so every mark and every "last used" text is judged at the same
// moment.
StillRunningRows::Inputs StillRunningList::inputsOf(WibbeltStore& store, const RunningReading& running)
{
    const QDateTime now = steeringNow(store);
    return {.running = running.running(),
            .touchedToday = running.touchedToday(),
            .stopping = running.stopping(),
            .projectKey =
                [&store](const QString& path) { return listHelpers::projectId(store.state().cachedFolders, path); },
            .mark = [&store, now](const QString& path) { return pathVerdictMark(store, path, now); },
            .steeringLabel = [&running](const QString& path) { return running.steeringLabel(path); },
            .now = now};
}

void StillRunningList::refresh()
{
    // Built once per refresh, so the ring, the rows and the first route agree with each other.
    const StillRunningRows::Inputs inputs = inputsOf(m_store, m_running);
    m_waiting->setVisible(!inputs.running);
    placeHeader();
    rows().setRows(StillRunningRows::rows(inputs));
    setFirstRoute(StillRunningRows::firstKey(inputs));
    followSelection();
}

void StillRunningList::storeChanged(StoreAspects aspects)
{
    if (aspects.testFlag(StoreAspect::Navigation))
        followSelection();
    if (aspects.testFlag(StoreAspect::Projects))
        refresh(); // a project's key follows the known folders
}

// A simulator's shut-down needs no question: nothing is lost by it.
void StillRunningList::runAction(const QString& key, const QString& action)
{
    // The caption is what identifies the action, so the rows and this check must both take it from
    // `shutDownCaption`. A row already shutting down carries the other caption and is ignored
    // here.
    if (action != StillRunningRows::shutDownCaption(false) || !m_running.running())
        return;
    for (const Abraeumer::Simulator& simulator : m_running.running()->simulators)
        if (QStringLiteral("sim:") + simulator.udid == key)
            m_orders.shutdownSimulator(simulator); // runs on by itself
}

} // namespace tavrin
