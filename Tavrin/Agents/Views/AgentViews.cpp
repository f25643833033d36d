#include "Tavrin/Agents/Views/AgentViews.h"

#include "Tavrin/Agents/Views/SessionPage.h"
#include "Tavrin/Agents/Views/SessionsList.h"
#include "Tavrin/Doorman/Views/DoormanViews.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QPointer>

#include <algorithm>

namespace tavrin {

namespace {

// Each showing reads the session folder, then every session's transcript peek off the GUI thread.
QCoro::Task<> loadSessions(QPointer<WibbeltStore> store)
{
    store->refreshClaudeSessions();
    QCoro::Task<> peeks = store->refreshSessionPeeks();
    co_await peeks;
}

MainListEntry sessionsEntry(WibbeltStore& store)
{
    MainListEntry entry = doormanListEntry(store, MainList::Sessions);
    entry.emptyLine = {}; // the list says so itself
    entry.widget = [&store]() -> QWidget* { return new SessionsList(store); };
    entry.rowCount = [&store](const QDateTime&) {
        const std::vector<ListRow> rows = SessionsListRows::rows(SessionsList::inputsOf(store));
        return qsizetype(std::count_if(rows.begin(), rows.end(), [](const ListRow& row) { return row.selectable(); }));
    };
    entry.shown = [&store] { loadSessions(&store); };
    return entry;
}

} // namespace

void registerAgentViews(MainRegistry& registry)
{
    WibbeltStore& store = registry.store();
    registry.addList(MainList::Sessions, sessionsEntry(store));
    registry.addPage(RouteKind::Session,
                     [&store](const QString& id) -> QWidget* { return new SessionPage(store, id); });
}

} // namespace tavrin
