/*
 * Turns the store's sessions into list rows and keeps them current. Each watched source leads to
 * refresh(), which gathers a new set of inputs, has SessionsListRows make all rows from it and
 * then shows the selection again. A mere change of selection skips the rebuild.
 */
#include "Tavrin/Usage/Views/SessionsList.h"

#include "Tavrin/ReadModel/AgentsAtWork.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "Tavrin/Usage/SessionProjectRow.h"
#include "Tavrin/Usage/UsageStore.h"

namespace tavrin {

SessionsList::SessionsList(WibbeltStore& store, QWidget* parent) : SelectingList(store, parent), m_store(store)
{
    setObjectName(QStringLiteral("sessionsList"));
    watchSteering(store, this, [this] { refresh(); });
    // Both the agents' read model and the sender's watch hook are optional; without them the list
    // still follows the other sources.
    if (const AgentsAtWork* agents = ProjectReadModel::find<AgentsAtWork>(store))
        agents->watchSessions(this, [this] { refresh(); });
    if (const SessionSender& sender = store.slice<UsageStore>().sessionSender(); sender.watch)
        sender.watch(this, [this] { refresh(); });
    connect(&store, &WibbeltStore::changed, this, &SessionsList::storeChanged);
    connect(&store.slice<UsageStore>(), &UsageStore::sessionsChanged, this, &SessionsList::refresh);
    refresh();
    markRowsShowOnly(); // a row shows its session
}

SessionsListRows::Inputs SessionsList::inputsOf(WibbeltStore& store)
{
    SessionsListRows::Inputs inputs;
    const UsageState& usage = store.slice<UsageStore>().state();
    inputs.sessions = usage.claudeSessions;
    inputs.peeks = usage.sessionPeeks;
    const SessionSender& sender = store.slice<UsageStore>().sessionSender();
    // Picked from the sessions copied just above, so the id and the groups come from the same
    // reading.
    if (sender.ownSession)
        inputs.orchestratorId = sender.ownSession(inputs.sessions);
    inputs.orchestratorBusy = sender.busy && sender.busy();
    const AgentsAtWork* agents = ProjectReadModel::find<AgentsAtWork>(store);
    // These two functions look things up when a row is built and refer to the store and the read
    // model, so the inputs must not outlive either.
    inputs.projectOf = [&store](const ClaudeSession& session) { return sessionProjectRow(store, session.cwd); };
    inputs.toolsOf = [agents](const QString& path) { return agents ? agents->sessionTools(path) : QStringList(); };
    inputs.now = steeringNow(store);
    return inputs;
}

void SessionsList::refresh()
{
    rows().setRows(SessionsListRows::rows(inputsOf(m_store)));
    // Has to follow setRows(), as the selection is applied to the new rows.
    showSelection(m_store.state().mainSelection);
}

void SessionsList::storeChanged(StoreAspects aspects)
{
    // Projects goes first because refresh() also shows the selection, which covers a change of
    // both aspects at once.
    if (aspects & StoreAspect::Projects)
        refresh();
    else if (aspects.testFlag(StoreAspect::Navigation))
        followSelection();
}

} // namespace tavrin
