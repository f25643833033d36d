#include "Tavrin/Hygiene/Views/StillRunningList.h"

#include "Tavrin/DesignKit/WaitingRing.h"
#include "Tavrin/Doorman/DoormanStore.h"
#include "Tavrin/MainWindow/ListHelpers.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/Steering/Views/PathVerdictMark.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

StillRunningList::StillRunningList(WibbeltStore& store, DoormanStore& doorman, QWidget* parent)
    : SelectingList(store, parent), m_store(store), m_doorman(doorman), m_waiting(waitingRing())
{
    setHeader(m_waiting);
    connect(&doorman, &DoormanStore::runningChanged, this, &StillRunningList::refresh);
    if (const SteeringReading* steering = ProjectReadModel::steering(store))
        steering->watchRows(this, [this] { refresh(); });
    connect(&store, &WibbeltStore::changed, this, &StillRunningList::storeChanged);
    connect(this, &RowListView::actionChosen, this, &StillRunningList::runAction);
    refresh();
}

bool StillRunningList::waiting() const
{
    return !m_doorman.state().running.has_value();
}

StillRunningRows::Inputs StillRunningList::inputsOf(WibbeltStore& store, const DoormanStore& doorman)
{
    const DoormanState& state = doorman.state();
    const QDateTime now = ProjectReadModel::steeringNow(store);
    return {.running = state.running,
            .touchedToday = state.runningTouchedToday,
            .stopping = state.stopping,
            .projectKey =
                [&store](const QString& path) { return listHelpers::projectId(store.state().cachedFolders, path); },
            .mark = [&store, now](const QString& path) { return pathVerdictMark(store, path, now); },
            .steeringLabel = [&doorman](const QString& path) { return doorman.steeringLabel(path); },
            .now = now};
}

void StillRunningList::refresh()
{
    const StillRunningRows::Inputs inputs = inputsOf(m_store, m_doorman);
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
    if (action != StillRunningRows::shutDownCaption(false) || !m_doorman.state().running)
        return;
    for (const Abraeumer::Simulator& simulator : m_doorman.state().running->simulators)
        if (QStringLiteral("sim:") + simulator.udid == key)
            m_doorman.shutdownSimulator(simulator); // runs on by itself
}

} // namespace tavrin
