/*
 * Wires the hygiene lists, pages, load readings and window steps into the main window's registry.
 * One function does it all at setup: it attaches the hygiene and load stores as slices, then
 * registers factories and closures that run later, when a list is counted or shown or a page
 * opens. Those closures hold the stores by reference, so the stores have to outlive them. Lists
 * that another feature registered are copied, changed in part and put back with takeOver, so that
 * feature must have registered before.
 */
#include "Tavrin/Hygiene/Views/HygieneViews.h"

#include "Tavrin/DesignKit/Confirmation.h"
#include "Tavrin/Hygiene/HygieneBridge.h"
#include "Tavrin/Hygiene/HygieneLog.h"
#include "Tavrin/Hygiene/HygieneProjects.h"
#include "Tavrin/Hygiene/HygieneStore.h"
#include "Tavrin/Hygiene/LoadStore.h"
#include "Tavrin/Hygiene/Views/AgentRightsPage.h"
#include "Tavrin/Hygiene/Views/AutostartPage.h"
#include "Tavrin/Hygiene/Views/CleanupPage.h"
#include "Tavrin/Hygiene/Views/EveningList.h"
#include "Tavrin/Hygiene/Views/FleetMachinePage.h"
#include "Tavrin/Hygiene/Views/FreigabenPage.h"
#include "Tavrin/Hygiene/Views/LeftToClearList.h"
#include "Tavrin/Hygiene/Views/MacPage.h"
#include "Tavrin/Hygiene/Views/OhneGitList.h"
#include "Tavrin/Hygiene/Views/OhneGitPage.h"
#include "Tavrin/Hygiene/Views/SimulatorPage.h"
#include "Tavrin/Hygiene/Views/StillRunningList.h"
#include "Tavrin/Hygiene/Views/StillRunningRows.h"
#include "Tavrin/Hygiene/Views/ThisComputerList.h"
#include "Tavrin/Lifecycle/CleanupStore.h"
#include "Tavrin/MainWindow/CompositePage.h"
#include "Tavrin/MainWindow/RefreshPlan.h"
#include "Tavrin/Platform/DesktopOpener.h"
#include "Tavrin/Platform/MemoryInfo.h"
#include "Tavrin/Platform/NotificationCenter.h"
#include "Tavrin/ReadModel/EveningReading.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/RunningReading.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Locations.h"
#include "common/WibbeltLogger.h"

#include <QApplication>
#include <QPointer>

namespace tavrin {

namespace {

HygienePeers machinePeers(WibbeltStore& store)
{
    HygienePeers peers;
    // The steering slice is looked up at each scan, so the two may be attached in either order.
    peers.projects = [&store] {
        // Without a steering slice the scan gets an empty project list instead of failing, and the
        // next scan looks again.
        const SteeringReading* steering = ProjectReadModel::find<SteeringReading>(store);
        return steering ? HygieneProjects::of(steering->steeringItems(), steering->now())
                        : std::vector<AgentRights::Project>{};
    };
    peers.home = locations::homeDir();
    peers.backupDir = AgentRights::backupDir();
    // Derived from peers.home, which therefore has to be set first.
    peers.autostartFolders = Autostart::defaultFolders(peers.home);
    return peers;
}

// Stopping the dormant projects' work reaches beyond the program: it asks first, Return cancels,
// and what is stopped is what the question listed.
void askResting(const RunningReading& running, RunningOrders& orders)
{
    // This is null while none of the program's windows is active; then nothing is asked and
    // nothing is stopped.
    QWidget* over = QApplication::activeWindow();
    // Read once: the same value words the question and is then moved into the callback, so work
    // that turns up while the question is open is not stopped unasked. The detail text has to be
    // built before that move.
    RunningReading::Resting resting = running.restingRunning();
    const QString detail = StillRunningRows::restingDetail(resting.first, resting.second);
    if (!over || detail.isEmpty())
        return;
    Confirmation::askThen(*over,
                          {.title = QStringLiteral("Stop everything that runs for dormant projects?"),
                           .message = detail,
                           .confirm = QStringLiteral("Stop"),
                           .cancelByDefault = true},
                          [&orders, resting = std::move(resting)] { orders.stopResting(resting); });
}

// The doorman's list with its rows, and the stop of the dormant ones in its header.
MainListEntry stillRunningEntry(MainRegistry& registry, const RunningReading& running, RunningOrders& orders)
{
    WibbeltStore& store = registry.store();
    const MainListEntry* doormans = registry.lists().entry(MainList::Laeuft);
    // Works on a copy of the registered entry, so whatever is not replaced below keeps its earlier
    // value; with no such entry it starts from a blank one.
    MainListEntry entry = doormans ? *doormans : MainListEntry{};
    entry.widget = [&store, &running, &orders]() -> QWidget* { return new StillRunningList(store, running, orders); };
    entry.rowCount = [&store, &running](const QDateTime&) {
        // Each count builds the full set of rows and keeps the selectable ones: five rows of which
        // two cannot be selected count as 3.
        const std::vector<ListRow> rows = StillRunningRows::rows(StillRunningList::inputsOf(store, running));
        return qsizetype(std::count_if(rows.begin(), rows.end(), [](const ListRow& row) { return row.selectable(); }));
    };
    // The capture copies the earlier header actions before the assignment overwrites them; calling
    // entry.headerActions from inside the lambda instead would not reach the old ones.
    entry.headerActions = [&running, &orders, doormanBridge = entry.headerActions]() -> std::vector<HeaderAction> {
        const auto [servers, containers] = running.restingRunning();
        // The earlier actions appear only while nothing dormant runs; otherwise the stop action
        // takes their place rather than joining them.
        if (servers.empty() && containers.empty())
            return doormanBridge ? doormanBridge() : std::vector<HeaderAction>{};
        // A click reads the dormant work again, so the question lists what runs at that moment,
        // not what ran when the header was built.
        return {{QStringLiteral("Stop Dormant Ones…"), [&running, &orders] { askResting(running, orders); }}};
    };
    return entry;
}

// Left to Clear: the clean-up list's projects, the open traces counted beside it.
MainListEntry leftToClearEntry(WibbeltStore& store, CleanupStore& cleanup)
{
    MainListEntry entry;
    entry.section = SidebarSection::CleanUp;
    entry.widget = [&store, &cleanup]() -> QWidget* { return new LeftToClearList(store, cleanup); };
    entry.rowCount = [&cleanup](const QDateTime&) { return qsizetype(cleanup.cleanupList().entries.size()); };
    entry.text = [&cleanup](const QDateTime&) {
        const int open = cleanup.cleanupList().openCount();
        // An open count of 0 gives no hint at all, while 3 gives the hint "3".
        return ListText{open >= 1 ? std::optional(SidebarHint{QString::number(open), false}) : std::nullopt,
                        std::nullopt};
    };
    entry.watch.slice(&CleanupStore::cleanupChanged);
    return entry;
}

// End of Day: the doorman's report as a list. Showing it asks for the review and, with a report
// older than five minutes, checks what runs and then the evening again.
MainListEntry eveningEntry(MainRegistry& registry, const EveningReading& evening, RunningOrders& orders)
{
    WibbeltStore& store = registry.store();
    const MainListEntry* planned = registry.lists().entry(MainList::Feierabend);
    // A copy again, so the parts of the registered entry that are not set here carry over.
    MainListEntry entry = planned ? *planned : MainListEntry{};
    entry.widget = [&store, &evening]() -> QWidget* { return new EveningList(store, evening); };
    entry.rowCount = [&evening](const QDateTime&) {
        const std::optional<Feierabend::Report>& report = evening.eveningReport();
        // No report yet counts as 0 rows, the same as a report without entries.
        return report ? qsizetype(report->entries.size()) : 0;
    };
    entry.shown = [&evening, &orders, &store] {
        // Comes before the age test, so the review is requested even when the report is recent
        // enough to return early.
        orders.setEveningRequested(true);
        const std::optional<Feierabend::Report>& report = evening.eveningReport();
        // The age runs from the report to now: at 300 seconds it still counts as recent, at 301 it
        // is checked again. A report dated after now gives a negative age and counts as recent
        // too.
        if (report && report->at.secsTo(store.now()) <= 300)
            return;
        orders.refreshThenCheckEvening(); // runs on by itself
    };
    return entry;
}

// Without Git: searched afresh at each showing.
MainListEntry ohneGitEntry(MainRegistry& registry, HygieneStore& hygiene)
{
    WibbeltStore& store = registry.store();
    MainListEntry entry;
    entry.section = SidebarSection::CleanUp;
    entry.widget = [&store, &hygiene]() -> QWidget* { return new OhneGitList(store, hygiene); };
    // Counts what the store holds at the time, so a search begun by a showing is reflected only
    // once its result is in the state.
    entry.rowCount = [&hygiene](const QDateTime&) { return qsizetype(hygiene.state().foldersWithoutGit.size()); };
    entry.shown = [&hygiene] { hygiene.searchFoldersWithoutGit(); };
    entry.watch.slice(&HygieneStore::foldersWithoutGitChanged);
    return entry;
}

} // namespace

// The closures registered here capture cleanup by reference, so it has to live as long as the
// registry can call them.
void registerHygieneViews(MainRegistry& registry, CleanupStore& cleanup)
{
    WibbeltStore& store = registry.store();
    HygieneStore& hygiene = registry.attachSlice<HygieneStore>(machinePeers(store));
    registry.pages().add(RouteKind::AgentRights, [&store, &hygiene](const QString&) -> QWidget* {
        return new AgentRightsPage(store, hygiene);
    });
    registry.pages().add(RouteKind::Autostart,
                         [&store, &hygiene](const QString&) -> QWidget* { return new AutostartPage(store, hygiene); });
    registry.pages().add(RouteKind::Freigaben,
                         [&store, &hygiene](const QString&) -> QWidget* { return new FreigabenPage(store, hygiene); });
    // Attached with default peers, because the notifier needs the notification center; the launch
    // step below fills it in.
    LoadStore& load = registry.attachSlice<LoadStore>(LoadPeers{});
    // The processors count as busy once the load hint's streak is reached; the memory is the
    // disk watch's to read.
    registry.lists().addMachineReading(
        [&load](listBadges::MachineReadings& readings) {
            // Both flags are combined with what is already set, so this reading can raise them but
            // not clear what another one raised.
            readings.loadIsHigh = readings.loadIsHigh || load.loadIsHigh(false);
            readings.cpuHigh = readings.cpuHigh || load.cpuIsHigh();
        },
        ListWatch().slice(&LoadStore::loadChanged));
    // Only the exact view "memory" makes the third argument true; an empty or unknown view opens
    // the page with false.
    registry.pages().add(RouteKind::Mac, [&registry, &store, &load](const QString& view) -> QWidget* {
        // The two readings are handed over as functions, so they are evaluated whenever the page
        // calls them and not once at opening.
        return new MacPage(
            store, load, view == u"memory",
            {[&registry] { return thisComputerLoad(registry); }, [] { return MemoryInfo::memoryInUse(); }});
    });
    registry.steps().addLaunch([&load](NotificationCenter& notifications) {
        // The slice outlives the center, which belongs to the application's delegate.
        load.peers().notify = [center = QPointer(&notifications)](QString title, QString body) -> QCoro::Task<> {
            // The QPointer turns null when the center is destroyed, so a late notice ends here.
            // The title and body are taken by value because a coroutine can outlast the caller's
            // strings.
            if (!center)
                co_return;
            LocalNotification hint{title, body, {}};
            hint.clickData.insert(QStringLiteral("openDashboard"), true);
            // The hint and the task are locals of the coroutine and so survive the suspension; the
            // center is not touched after it, since it may be gone by then.
            QCoro::Task<Result<quint32>> posting = center->posted(hint);
            const Result<quint32> posted = co_await posting;
            // A notice that cannot be posted ends as an info line in the log; no error goes back
            // to the sender of the notice.
            if (!posted)
                WibbeltLogger::write(lcHygiene(), QtInfoMsg,
                                     QStringLiteral("Load notice: no notification (") + posted.error() + u')');
        };
        // Nothing to keep alive here, as the notifier is stored in the load slice.
        return std::shared_ptr<void>();
    });
    // A load sample at each showing of the window, while load hints are on.
    registry.steps().addRefresh(RefreshPlan::loadSnapshotStep,
                                [&load]() -> QCoro::Task<> { co_await load.takeLoadSnapshot(); });
    registry.lists().add(MainList::OhneGit, ohneGitEntry(registry, hygiene));
    registry.pages().add(RouteKind::OhneGit, [&store, &hygiene](const QString& path) -> QWidget* {
        return new OhneGitPage(store, hygiene, path);
    });
    registry.lists().add(MainList::Abraeumen, leftToClearEntry(store, cleanup));
    registry.pages().add(RouteKind::Cleanup, [&store, &cleanup](const QString& path) -> QWidget* {
        return new CleanupPage(store, cleanup, path);
    });
    // What runs and the end of the day are the doorman's, which registers first (MainFeatures.cpp);
    // these lists and pages show them.
    const RunningReading* running = ProjectReadModel::find<RunningReading>(store);
    const EveningReading* evening = ProjectReadModel::find<EveningReading>(store);
    // Both readings are needed: if either is missing, the three lists are not taken over and the
    // simulator and fleet machine pages are not registered.
    if (running && evening) {
        // The closures keep this reference into the store's peers, so the running orders must not
        // be replaced while the lists exist.
        RunningOrders& orders = hygiene.peers().running;
        // The new entry is built before takeOver runs, so it can still copy the registered one
        // that it replaces.
        registry.lists().takeOver(MainList::Laeuft, stillRunningEntry(registry, *running, orders));
        registry.lists().takeOver(MainList::Feierabend, eveningEntry(registry, *evening, orders));
        registry.lists().takeOver(MainList::Mac, thisComputerEntry(registry, hygiene));
        registry.pages().add(RouteKind::Simulator, [running, &orders, &store](const QString& udid) -> QWidget* {
            // Looked up when the page opens, not at registration. An identifier that is not found
            // gives nullptr instead of a page.
            const std::optional<Abraeumer::Simulator> simulator = SimulatorPage::find(*running, udid);
            return simulator ? new SimulatorPage(*running, orders, *simulator, store.now()) : nullptr;
        });
        registry.pages().add(RouteKind::FleetMachine, [&hygiene](const QString& name) -> QWidget* {
            return new FleetMachinePage(hygiene, name);
        });
    }
    registry.bridge().add(hygieneBridge);
}

} // namespace tavrin
