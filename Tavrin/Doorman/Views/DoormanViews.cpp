#include "Tavrin/Doorman/Views/DoormanViews.h"

#include "Tavrin/Doorman/ActivityEntries.h"
#include "Tavrin/Doorman/DoormanBridge.h"
#include "Tavrin/Doorman/DoormanLists.h"
#include "Tavrin/Doorman/DoormanStore.h"
#include "Tavrin/Doorman/IdeaInboxStore.h"
#include "Tavrin/Doorman/NeighbourPeers.h"
#include "Tavrin/Doorman/Views/ArbeitList.h"
#include "Tavrin/Doorman/Views/DoormanProjectSections.h"
#include "Tavrin/Doorman/Views/GitHubActivityPage.h"
#include "Tavrin/Doorman/Views/HeuteList.h"
#include "Tavrin/Doorman/Views/HeuteListRows.h"
#include "Tavrin/Goals/GoalStore.h"
#include "Tavrin/Goals/TodoStore.h"
#include "Tavrin/Lifecycle/LifecycleStore.h"
#include "Tavrin/Lifecycle/Views/LifecycleViews.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/Steering/SteeringDoor.h"
#include "Tavrin/Steering/SteeringRequests.h"
#include "Tavrin/Store/DayWatch.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "Tavrin/Usage/UsageStore.h"

#include <QPointer>

namespace tavrin {

namespace {

// The end-of-day check: running work first, then the evening review.
QCoro::Task<> runningThenEvening(DoormanStore* doorman)
{
    QPointer<DoormanStore> guard(doorman);
    QCoro::Task<> running = doorman->refreshRunning();
    co_await running;
    if (!guard)
        co_return;
    QCoro::Task<> evening = doorman->checkEvening();
    co_await evening;
}

HeaderAction checkAgain(std::function<void()> run)
{
    return {QStringLiteral("Check Again"), std::move(run)};
}

std::vector<HeaderAction> doormanHeaderActions(WibbeltStore& store, MainList list)
{
    DoormanStore* doorman = store.findSlice<DoormanStore>();
    if (!doorman)
        return {};
    switch (list) {
    case MainList::Laeuft: {
        // Stopping the dormant ones asks first; that confirmation belongs to the still-running
        // page, so until it is there only the refresh is offered, and only while nothing rests.
        const auto [servers, containers] = doorman->restingRunning();
        if (!servers.empty() || !containers.empty())
            return {};
        // One refresh in a task of its own; the click returns at once.
        return {checkAgain([doorman] { doorman->refreshRunning(); })};
    }
    case MainList::Sessions:
        return {checkAgain([doorman] { doorman->refreshSessions(); })};
    case MainList::Feierabend:
        if (doorman->state().eveningChecking)
            return {};
        return {checkAgain([doorman] { runningThenEvening(doorman); })};
    default:
        return {};
    }
}

// The work list looks back a week or a month.
std::vector<HeaderAction> arbeitActions(DoormanStore& doorman)
{
    return {{QString::number(doorman.arbeitDays()) + QStringLiteral(" Days"),
             [&doorman] { doorman.setArbeitDays(doorman.arbeitDays() == 7 ? qint64(30) : qint64(7)); }}};
}

// The signals after which a list reads differently: the doorman's area it shows, and for
// Decide Today and the work list the steering rows too.
void watchInputs(ListWatch& watch, MainList list)
{
    switch (list) {
    case MainList::Heute:
        watch
            .follow([](WibbeltStore& store, QObject* context, const ListWatch::Reread& reread) {
                if (const DoormanStore* doorman = store.findSlice<DoormanStore>())
                    doorman->lookAlikes().watchMatches(context, reread);
            })
            .follow(&watchSteering)
            .slice(&GoalStore::goalsChanged)
            .slice(&TodoStore::todosChanged) // the due to-dos stand first in the list
            .slice(&DayWatch::dayChanged);
        break;
    case MainList::Laeuft:
        watch.slice(&DoormanStore::runningChanged);
        break;
    case MainList::Arbeit:
        watch.slice(&DoormanStore::sessionsChanged).follow(&watchSteering).slice(&DoormanStore::arbeitDaysChanged);
        break;
    case MainList::Sessions:
        watch.slice(&DoormanStore::sessionsChanged).slice(&UsageStore::sessionsChanged);
        break;
    case MainList::Feierabend:
        watch.slice(&DoormanStore::eveningChanged);
        break;
    default:
        break;
    }
}

// What the doorman's lists say while their rows are still to come, once the doorman knows
// there is nothing to list: no check yet says nothing.
std::optional<ListEmptyLine> emptyLine(WibbeltStore& store, MainList list)
{
    const DoormanStore* doorman = store.findSlice<DoormanStore>();
    if (!doorman)
        return std::nullopt;
    const DoormanState& state = doorman->state();
    const QString check = QStringLiteral("checkmark.circle");
    switch (list) {
    case MainList::Laeuft:
        if (state.running && state.running->servers.empty() && state.running->simulators.empty()
            && state.running->containers.empty())
            return ListEmptyLine{QStringLiteral("Nothing is running on the side."), check};
        return std::nullopt;
    case MainList::Sessions:
        if (state.sessions.empty())
            return ListEmptyLine{QStringLiteral("No other Claude Code session is running."),
                                 QStringLiteral("moon.zzz")};
        return std::nullopt;
    case MainList::Feierabend:
        if (state.eveningReport && state.eveningReport->entries.empty())
            return ListEmptyLine{QStringLiteral("You haven’t touched any project today."), check};
        if (state.eveningReport && state.eveningReport->open().empty())
            return ListEmptyLine{QStringLiteral("Everything is saved. Enjoy your evening."), check};
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// The project and goal lines Decide Today shows.
qsizetype heuteRows(WibbeltStore& store, const QDateTime& now)
{
    const std::vector<ListRow> rows = HeuteList::linesOf(store, now);
    return qsizetype(std::count_if(rows.begin(), rows.end(), [](const ListRow& row) { return row.selectable(); }));
}

MainListEntry listEntry(WibbeltStore& store, MainList list)
{
    MainListEntry entry;
    if (list != MainList::Heute && list != MainList::Laeuft) // those two are tiles
        entry.section = SidebarSection::Today;
    entry.text = [&store, list](const QDateTime& now) {
        const DoormanLists::Inputs inputs = DoormanLists::Inputs::ofStore(store);
        const auto& rows = steeringItems(store);
        return ListText{DoormanLists::badge(list, rows, inputs, now, steeringTallies(store)),
                        DoormanLists::subtitle(list, rows, inputs, now)};
    };
    entry.headerActions = [&store, list]() -> std::vector<HeaderAction> {
        if (list != MainList::Arbeit)
            return doormanHeaderActions(store, list);
        // Looked up at each reading: the window reads its lists while the slices are taken down.
        DoormanStore* doorman = store.findSlice<DoormanStore>();
        return doorman ? arbeitActions(*doorman) : std::vector<HeaderAction>();
    };
    watchInputs(entry.watch, list);
    if (list == MainList::Arbeit) {
        entry.rowCount = [&store](const QDateTime& now) {
            const DoormanStore* doorman = store.findSlice<DoormanStore>();
            return doorman ? qsizetype(ActivityEntries::ofStore(store, doorman->arbeitDays(), now).size()) : 0;
        };
        entry.widget = [&store]() -> QWidget* { return new ArbeitList(store); };
        // The agent sessions read afresh, and the pushes from an inventory no older than an hour.
        entry.shown = [&store, inventory = refreshStaleInventory(store)] {
            if (SteeringRequests* steering = SteeringDoor::requests(store))
                steering->refreshClaudeActivity(); // runs on by itself
            inventory();
        };
    }
    if (list != MainList::Heute && list != MainList::Arbeit)
        entry.emptyLine = [&store, list](const QDateTime&) { return emptyLine(store, list); };
    if (list == MainList::Heute) {
        entry.widget = [&store]() -> QWidget* { return new HeuteList(store); };
        entry.rowCount = [&store](const QDateTime& now) { return heuteRows(store, now); };
    }
    return entry;
}

// The toolbar's End of Day shows the list, asks for the review and checks the running work first.
ToolbarEntry endOfDay(WibbeltStore& store)
{
    return {QStringLiteral("moon"), QStringLiteral("End of Day"),
            QStringLiteral("End-of-day check: what you touched today that isn’t saved yet"), [&store] {
                {
                    const WibbeltStore::Batch batch(store);
                    store.set(&StoreState::mainList, MainList::Feierabend);
                    store.setMainSelection(std::nullopt);
                }
                if (DoormanStore* doorman = store.findSlice<DoormanStore>()) {
                    doorman->setEveningRequested(true);
                    runningThenEvening(doorman); // runs on by itself
                }
            }};
}

void addRefreshSteps(MainRegistry& registry, WibbeltStore& store)
{
    // It starts its own task: what runs, then the end-of-day check once it is due.
    registry.steps().addRefresh(QStringLiteral("refreshDashboardChecks"), [&store]() -> QCoro::Task<> {
        if (DoormanStore* doorman = store.findSlice<DoormanStore>())
            doorman->refreshDashboardChecks();
        co_return;
    });
    registry.steps().addRefresh(QStringLiteral("refreshSessionsAndDoorman"), [&store]() -> QCoro::Task<> {
        const QPointer<DoormanStore> doorman(store.findSlice<DoormanStore>());
        if (doorman)
            co_await doorman->refreshSessions();
        if (doorman)
            co_await doorman->lookAlikes().check(false);
    });
}

// The agents' sessions list: the doorman gives it its sidebar place, badge, subtitle, actions and
// watch, the usage its rows; whichever registers second keeps the other's parts.
MainListEntry sessionsOver(WibbeltStore& store, const MainListEntry& agents)
{
    MainListEntry entry = listEntry(store, MainList::Sessions);
    entry.widget = agents.widget;
    entry.rowCount = agents.rowCount;
    entry.shown = agents.shown;
    entry.emptyLine = agents.emptyLine;
    return entry;
}

} // namespace

void registerDoormanViews(MainRegistry& registry)
{
    WibbeltStore& store = registry.store();
    DoormanStore& doorman = registry.attachSlice<DoormanStore>(neighbourPeers(store));
    registry.attachSlice<IdeaInboxStore>();
    for (MainList list : DoormanLists::lists()) {
        if (list != MainList::Sessions)
            registry.lists().add(list, listEntry(store, list));
        else if (const MainListEntry* agents = registry.lists().entry(list))
            registry.lists().takeOver(list, sessionsOver(store, *agents));
        else
            registry.lists().add(list, listEntry(store, list));
    }
    registry.tools().addToolbarAction(endOfDay(store));
    DoormanProjectSections::add(registry, doorman);
    // What the doorman opens in the window: a project's page, the control room's web page.
    doorman.peers().showProject = [](QUuid id) { MainWindow::showProject(id, ProjectTab::Overview); };
    doorman.peers().openWeb = [](QUrl url, QString title) { MainWindow::showWebPage(url, title); };
    registry.pages().add(RouteKind::GitHubActivity,
                         [&store](const QString& route) -> QWidget* { return new GitHubActivityPage(store, route); });
    addRefreshSteps(registry, store);
    registry.bridge().add(doormanBridge);
    registry.bridge().addNavigation(QStringLiteral("activity"), [](const auto&) {
        MainWindow::show(MainList::Arbeit, std::nullopt);
        return NavigationResult{true, QStringLiteral("opened activity")};
    });
}

} // namespace tavrin
