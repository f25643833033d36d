#include "Tavrin/Usage/Views/UsageViews.h"

#include "Tavrin/MainWindow/ListBadges.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "Tavrin/Usage/LimitWatch.h"
#include "Tavrin/Usage/UsageBridge.h"
#include "Tavrin/Usage/UsageStore.h"
#include "Tavrin/Usage/Views/ClaudeTokensPage.h"
#include "Tavrin/Usage/Views/LimitsPage.h"
#include "Tavrin/Usage/Views/MachineList.h"
#include "Tavrin/Usage/Views/SessionPage.h"
#include "Tavrin/Usage/Views/SessionsList.h"
#include "common/Dates.h"

#include <QPointer>

#include <algorithm>

namespace tavrin {

namespace {

// Each showing reads the session folder, then every session's transcript peek off the GUI thread.
QCoro::Task<> loadSessions(QPointer<UsageStore> usage)
{
    usage->refreshClaudeSessions();
    QCoro::Task<> peeks = usage->refreshSessionPeeks();
    co_await peeks;
}

// The doorman gives the list its sidebar place, badge, subtitle and actions; registered before,
// its parts are kept.
MainListEntry sessionsEntry(MainRegistry& registry)
{
    WibbeltStore& store = registry.store();
    const MainListEntry* doormans = registry.lists().entry(MainList::Sessions);
    MainListEntry entry = doormans ? *doormans : MainListEntry{};
    entry.emptyLine = {}; // the list says so itself
    entry.widget = [&store]() -> QWidget* { return new SessionsList(store); };
    entry.rowCount = [&store](const QDateTime&) {
        const std::vector<ListRow> rows = SessionsListRows::rows(SessionsList::inputsOf(store));
        return qsizetype(std::count_if(rows.begin(), rows.end(), [](const ListRow& row) { return row.selectable(); }));
    };
    entry.shown = [&store] { loadSessions(&store.slice<UsageStore>()); };
    return entry;
}

// The limit pages and the token page.
void addUsagePages(MainRegistry& registry, const PageClock& clock)
{
    WibbeltStore& store = registry.store();
    registry.pages().add(RouteKind::ClaudeLimits, [&store, clock](const QString&) -> QWidget* {
        return new LimitsPage(store, LimitWatch::claude, clock);
    });
    registry.pages().add(RouteKind::CodexLimits, [&store, clock](const QString&) -> QWidget* {
        return new LimitsPage(store, LimitWatch::codex, clock);
    });
    registry.pages().add(RouteKind::ClaudeTokens,
                         [&store, clock](const QString&) -> QWidget* { return new ClaudeTokensPage(store, clock); });
}

// This Computer: the agents' usage rows; the badge reads what the features know of the machine
// (the agent limits, storage, memory and load).
MainListEntry machineEntry(WibbeltStore& store, const MainRegistry& registry)
{
    MainListEntry entry;
    entry.widget = [&store]() -> QWidget* { return new MachineList(store); };
    entry.rowCount = [&store](const QDateTime&) {
        const std::vector<ListRow> rows = MachineListRows::rows(MachineList::inputsOf(store));
        return qsizetype(std::count_if(rows.begin(), rows.end(), [](const ListRow& row) { return row.selectable(); }));
    };
    entry.text = [&registry](const QDateTime&) {
        listBadges::MachineReadings readings;
        registry.lists().readMachine(readings);
        return ListText{listBadges::machine(readings), std::nullopt};
    };
    return entry; // the readings' watches are the list's
}

} // namespace

void registerUsageViews(MainRegistry& registry, PageClock clock)
{
    WibbeltStore& store = registry.store();
    UsageStore& usage = store.attachOnce<UsageStore>(); // the feature's slice, once
    // The limit pipeline's notices, early warnings, week outlooks and alerts post on the desktop.
    registry.steps().addLaunch([&usage, &store](NotificationCenter& notifications) {
        usage.installNotifications(notifications, [&store] { return store.now(); });
        return std::shared_ptr<void>();
    });
    registry.lists().takeOver(MainList::Sessions, sessionsEntry(registry));
    // The page shows what the features further down add for a session (the orchestrator's send).
    registry.pages().add(RouteKind::Session, [&store, &registry](const QString& id) -> QWidget* {
        return new SessionPage(store, id, nullptr, ReplyWatch::defaultInterval, [&registry](const QString& session) {
            return registry.sections().make(CompositePage::Session, session);
        });
    });
    registry.lists().add(MainList::Mac, machineEntry(store, registry));
    registry.lists().addMachineReading(
        [&usage](listBadges::MachineReadings& readings) {
            readings.claudeLimits = usage.state().claudeLimits;
            readings.codexLimits = usage.state().codexLimits;
        },
        ListWatch().slice(&UsageStore::limitsChanged));
    addUsagePages(registry, clock);
    // The agents' limits (forced) and Claude Code's token use, read anew at each showing of the
    // window.
    registry.steps().addRefresh(QStringLiteral("refreshClaudeLimitsAndTokens"),
                                [&usage] { return usage.refreshClaudeLimitsAndTokens(); });
    registry.bridge().add(usageBridge);
}

} // namespace tavrin
