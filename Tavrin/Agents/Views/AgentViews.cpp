/*
 * Registers the session list, the machine list and the session, limit and token pages with the
 * main window's registry. Nothing is built here: the registry receives factories and callbacks
 * that create widgets and count rows when called. They hold the store by reference, so it must
 * outlive the registry's use of them, while the clock is copied into each usage page's factory.
 */
#include "Tavrin/Agents/Views/AgentViews.h"

#include "Tavrin/Agents/Views/ClaudeTokensPage.h"
#include "Tavrin/Agents/Views/LimitsPage.h"
#include "Tavrin/Agents/Views/MachineList.h"
#include "Tavrin/Agents/Views/SessionPage.h"
#include "Tavrin/Agents/Views/SessionsList.h"
#include "Tavrin/Doorman/Views/DoormanViews.h"
#include "Tavrin/MainWindow/ListBadges.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Store/LimitWatch.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QPointer>

#include <algorithm>

namespace tavrin {

namespace {

// Each showing reads the session folder, then every session's transcript peek off the GUI thread.
QCoro::Task<> loadSessions(QPointer<WibbeltStore> store)
{
    // The session list is refreshed before the peeks are asked for, so that the peeks follow the
    // current sessions. The store pointer is not used again after the wait.
    store->refreshClaudeSessions();
    QCoro::Task<> peeks = store->refreshSessionPeeks();
    co_await peeks;
}

MainListEntry sessionsEntry(WibbeltStore& store)
{
    // Starts from the doorman's entry and replaces only what differs here; the fields not set
    // below stay as the doorman made them.
    MainListEntry entry = doormanListEntry(store, MainList::Sessions);
    entry.emptyLine = {}; // the list says so itself
    entry.widget = [&store]() -> QWidget* { return new SessionsList(store); };
    // Counts the rows that can be selected, built from the same inputs as the list itself: five
    // rows of which two are not selectable count as 3.
    entry.rowCount = [&store](const QDateTime&) {
        const std::vector<ListRow> rows = SessionsListRows::rows(SessionsList::inputsOf(store));
        return qsizetype(std::count_if(rows.begin(), rows.end(), [](const ListRow& row) { return row.selectable(); }));
    };
    entry.shown = [&store] { loadSessions(&store); };
    return entry;
}

// This Computer: the agents' usage rows; the badge reads the agent limits the store keeps
// (storage, memory and load are still to come and read as calm).
MainListEntry machineEntry(WibbeltStore& store)
{
    MainListEntry entry;
    entry.widget = [&store]() -> QWidget* { return new MachineList(store); };
    // The text is worked out from the store's state at each call, with no second part beside the
    // badge.
    entry.text = [&store](const QDateTime&) {
        return ListText{listBadges::machine({.claudeLimits = store.state().claudeLimits}), std::nullopt};
    };
    entry.rowCount = [&store](const QDateTime&) {
        const std::vector<ListRow> rows = MachineListRows::rows(MachineList::inputsOf(store));
        return qsizetype(std::count_if(rows.begin(), rows.end(), [](const ListRow& row) { return row.selectable(); }));
    };
    entry.watch.store(StoreAspect::Limits);
    return entry;
}

// The limit pages and the token page.
void addUsagePages(MainRegistry& registry, const PageClock& clock)
{
    // One page class serves both limit routes; the LimitWatch value tells them apart. The route's
    // text is ignored, as these pages have no id.
    WibbeltStore& store = registry.store();
    registry.addPage(RouteKind::ClaudeLimits, [&store, clock](const QString&) -> QWidget* {
        return new LimitsPage(store, LimitWatch::claude, clock);
    });
    registry.addPage(RouteKind::CodexLimits, [&store, clock](const QString&) -> QWidget* {
        return new LimitsPage(store, LimitWatch::codex, clock);
    });
    registry.addPage(RouteKind::ClaudeTokens,
                     [&store, clock](const QString&) -> QWidget* { return new ClaudeTokensPage(store, clock); });
}

} // namespace

void registerAgentViews(MainRegistry& registry, PageClock clock)
{
    WibbeltStore& store = registry.store();
    registry.addList(MainList::Sessions, sessionsEntry(store));
    // Unlike the usage pages, this one needs the route's id to know which session to show.
    registry.addPage(RouteKind::Session,
                     [&store](const QString& id) -> QWidget* { return new SessionPage(store, id); });
    registry.addList(MainList::Mac, machineEntry(store));
    addUsagePages(registry, clock);
}

} // namespace tavrin
