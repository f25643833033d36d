#include "Tavrin/App/MainFeatures.h"

#include "Tavrin/Analyses/AnalysisStore.h"
#include "Tavrin/Analyses/Views/AnalysesViews.h"
#include "Tavrin/Beta/QuillonKitService.h"
#include "Tavrin/Beta/Views/BetaViews.h"
#include "Tavrin/Brain/Views/BrainViews.h"
#include "Tavrin/Callouts/CalloutDoor.h"
#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Callouts/VaultSync.h"
#include "Tavrin/Callouts/Views/CalloutViews.h"
#include "Tavrin/Callouts/VocabularyBuilder.h"
#include "Tavrin/Chat/ChatKnowledge.h"
#include "Tavrin/Chat/ChatMail.h"
#include "Tavrin/Chat/ChatNotes.h"
#include "Tavrin/Chat/RovivoChat.h"
#include "Tavrin/Chat/Views/ChatViews.h"
#include "Tavrin/Cloudflare/CloudflareStore.h"
#include "Tavrin/Cloudflare/Views/CloudflareViews.h"
#include "Tavrin/DevSpace/DevSpaceStore.h"
#include "Tavrin/DevSpace/Views/DevSpaceViews.h"
#include "Tavrin/Disk/DiskStore.h"
#include "Tavrin/Disk/Views/DiskViews.h"
#include "Tavrin/Display/Trmnl/TrmnlService.h"
#include "Tavrin/Display/Views/DisplayViews.h"
#include "Tavrin/Doorman/Abraeumer.h"
#include "Tavrin/Doorman/DoormanStore.h"
#include "Tavrin/Doorman/IdeaInboxStore.h"
#include "Tavrin/Doorman/RunningRequests.h"
#include "Tavrin/Doorman/Views/DoormanViews.h"
#include "Tavrin/Goals/Views/GoalViews.h"
#include "Tavrin/Goals/Views/TodoViews.h"
#include "Tavrin/Help/Views/HelpViews.h"
#include "Tavrin/Hygiene/AndroidEmulators.h"
#include "Tavrin/Hygiene/DevServerStop.h"
#include "Tavrin/Hygiene/FleetStatus.h"
#include "Tavrin/Hygiene/HygieneStore.h"
#include "Tavrin/Hygiene/LoadStore.h"
#include "Tavrin/Hygiene/ProcessSweep.h"
#include "Tavrin/Hygiene/Views/HygieneViews.h"
#include "Tavrin/Ideas/Views/IdeasViews.h"
#include "Tavrin/Knowledge/Views/KnowledgeViews.h"
#include "Tavrin/Leftovers/Views/LeftoversViews.h"
#include "Tavrin/Lifecycle/CleanupStore.h"
#include "Tavrin/Lifecycle/LifecycleStore.h"
#include "Tavrin/Lifecycle/ResonanceStore.h"
#include "Tavrin/Lifecycle/Views/LifecycleViews.h"
#include "Tavrin/Mail/MailStore.h"
#include "Tavrin/Mail/Views/MailChatHooks.h"
#include "Tavrin/Mail/Views/MailViews.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Maintenance/MaintenanceStore.h"
#include "Tavrin/Maintenance/Views/MaintenanceViews.h"
#include "Tavrin/MenuBar/Views/DesktopReachViews.h"
#include "Tavrin/MenuBar/Views/MenuBarViews.h"
#include "Tavrin/Missions/Views/MissionsViews.h"
#include "Tavrin/Orchestrator/Views/OrchestratorViews.h"
#include "Tavrin/Phone/Views/PhoneViews.h"
#include "Tavrin/Projects/Views/ProjectsViews.h"
#include "Tavrin/Rovivo/RemoteCardFeed.h"
#include "Tavrin/Rovivo/Views/RovivoViews.h"
#include "Tavrin/Scan/Views/ScanViews.h"
#include "Tavrin/Settings/Views/SettingsViews.h"
#include "Tavrin/Steering/FocusStore.h"
#include "Tavrin/Steering/SteeringDoor.h"
#include "Tavrin/Steering/SteeringRequests.h"
#include "Tavrin/Steering/Views/SteeringViews.h"
#include "Tavrin/Store/StoreHooks.h"
#include "Tavrin/Usage/LimitProbe.h"
#include "Tavrin/Usage/UsageStore.h"
#include "Tavrin/Usage/Views/UsageViews.h"
#include "Tavrin/WebPage/Views/WebPageViews.h"
#include "common/Defaults.h"

namespace tavrin {

namespace {

// The memory hint of the load watch hears the pressure the disk watch reads.
void hintOnMemoryPressure(WibbeltStore& store)
{
    DiskStore* disk = store.findSlice<DiskStore>();
    LoadStore* load = store.findSlice<LoadStore>();
    if (!disk || !load)
        return;
    // Assembling may run twice over the one store: one connection only.
    QObject::disconnect(&disk->memory(), &MemoryWatch::rose, load, nullptr);
    QObject::connect(&disk->memory(), &MemoryWatch::rose, load, [load](DiskLevel level) {
        load->memoryPressureRose(level == DiskLevel::kritisch); // detached
    });
}

// The doorman keeps what is running; the hygiene's process sweep is how it finds it and stops a
// dev server, and the fleet folder names the control room on the brain machine.
void sweepForTheDoorman(WibbeltStore& store)
{
    DoormanStore* doorman = store.findSlice<DoormanStore>();
    if (!doorman)
        return;
    DoormanPeers& peers = doorman->peers();
    peers.snapshot = [](const std::vector<SessionWatch::Project>& projects, const QDateTime& at, std::stop_token stop) {
        return Abraeumer::snapshot(projects, at, stop);
    };
    peers.stopServer = [](const Abraeumer::Server& server) { return Abraeumer::stopServer(server); };
    peers.shutdownSimulator = [](const Abraeumer::Simulator& simulator) {
        return AndroidEmulators::isEmulator(simulator) ? AndroidEmulators::shutdown(simulator)
                                                       : Abraeumer::shutdown(simulator);
    };
    peers.loadFleet = [](std::stop_token) -> std::optional<DoormanPeers::FleetReport> {
        const std::optional<FleetReport> fleet = FleetStatus::load(FleetStatus::defaultDir());
        return fleet ? std::optional(DoormanPeers::FleetReport{fleet->brain}) : std::nullopt;
    };
    peers.leitstandURL = [](const QUrl& brain, std::stop_token stop) { return FleetStatus::leitstandURL(brain, stop); };
}

// One request of the doorman, looked up when it runs: after a wait it may have gone.
QCoro::Task<> askDoorman(WibbeltStore& store, std::function<QCoro::Task<>(RunningRequests&)> ask)
{
    RunningRequests* requests = RunningRequests::of(store);
    if (!requests)
        co_return;
    QCoro::Task<> asked = ask(*requests);
    co_await asked;
}

// The hygiene's lists and actions show the doorman's running work and ask it for refreshes and
// stops, which the hygiene names not.
void ordersForTheHygiene(WibbeltStore& store)
{
    HygieneStore* hygiene = store.findSlice<HygieneStore>();
    if (!hygiene)
        return;
    RunningOrders& orders = hygiene->peers().running;
    orders.refreshRunning = [&store] {
        return askDoorman(store, [](RunningRequests& doorman) { return doorman.refreshRunning(); });
    };
    orders.checkEvening = [&store] {
        return askDoorman(store, [](RunningRequests& doorman) { return doorman.checkEvening(); });
    };
    orders.refreshThenCheckEvening = [&store] { return refreshRunningThenEvening(store); };
    orders.setEveningRequested = [&store](bool requested) {
        if (RunningRequests* doorman = RunningRequests::of(store))
            doorman->setEveningRequested(requested);
    };
    orders.shutdownSimulator = [&store](Abraeumer::Simulator simulator) {
        return askDoorman(store, [simulator = std::move(simulator)](RunningRequests& doorman) {
            return doorman.shutdownSimulator(simulator);
        });
    };
    orders.stopAll = [&store](QString path) {
        return askDoorman(store, [path = std::move(path)](RunningRequests& doorman) { return doorman.stopAll(path); });
    };
    orders.stopResting = [&store](RunningReading::Resting resting) {
        return askDoorman(
            store, [resting = std::move(resting)](RunningRequests& doorman) { return doorman.stopResting(resting); });
    };
    orders.refreshFleet = [&store] {
        return askDoorman(store, [](RunningRequests& doorman) { return doorman.refreshFleet(); });
    };
    orders.openLeitstand = [&store] {
        if (RunningRequests* doorman = RunningRequests::of(store))
            doorman->openLeitstand();
    };
}

// A reactivated project the user had decided about gets "Continue" as the steering writes a
// decision, so that its Undo brings the old one back with the retired flag; the lifecycle names
// not the steering. The steering is looked up when it is asked: without one, none answers.
void decisionsForTheLifecycle(WibbeltStore& store)
{
    LifecycleStore* lifecycle = store.findSlice<LifecycleStore>();
    if (!lifecycle)
        return;
    lifecycle->decisionOrders().decide = [&store](QUuid id, PortfolioDecision::Verdict verdict,
                                                  QString reason) -> std::optional<QCoro::Task<>> {
        SteeringRequests* steering = SteeringDoor::requests(store);
        if (!steering)
            return std::nullopt;
        return steering->decide(id, verdict, std::nullopt, std::move(reason), PortfolioDecision::Source::User);
    };
}

// The mission tab and the chat's chips run a project's deep analysis again (one already under
// way goes on alone): the analyses' work, which neither reaches.
void analyzeAgain(WibbeltStore& store, QUuid project)
{
    if (AnalysisStore* analyses = store.findSlice<AnalysisStore>())
        analyses->deepAnalyze(project, true);
}

// The chat knows the repositories only on GitHub (the lifecycle brings its inventory up to date
// at most hourly, and the chat takes it as it stands now) and runs a deep analysis from a chip.
void peersForTheChat(WibbeltStore& store)
{
    RovivoChat* chat = store.findSlice<RovivoChat>();
    if (!chat)
        return;
    chat->peers().remoteOnlyRepos = [&store] {
        LifecycleStore* lifecycle = store.findSlice<LifecycleStore>();
        if (!lifecycle)
            return std::vector<GitHubRepo>{};
        lifecycle->refreshGitHubInventory(false); // runs on by itself
        return lifecycle->remoteOnlyRepos();
    };
    chat->peers().analyzeAgain = [&store](QUuid project) { analyzeAgain(store, project); };
}

QCoro::Task<> probeStaleLimits(WibbeltStore& store, QDateTime now)
{
    UsageStore* usage = store.findSlice<UsageStore>();
    if (!usage)
        co_return;
    QCoro::Task<> probing = usage->limitProbe().probeClaudeLimitsIfStale(std::move(now));
    co_await probing;
}

// The display's settings pane puts projects into Focus and takes them out; each push reads the
// running sessions again and probes stale Claude limits first: the steering's and the usage's
// work, which the display names not. Each is looked up when it is asked: without one, none
// answers.
void ordersForTheDisplay(WibbeltStore& store)
{
    TrmnlService* display = store.findSlice<TrmnlService>();
    if (!display)
        return;
    DisplayOrders& orders = display->orders();
    orders.setFocus = [&store](const QUuid& project, bool on) {
        if (FocusStore* focus = store.findSlice<FocusStore>())
            focus->setFocus(project, on);
    };
    orders.refreshSessions = [&store] {
        if (UsageStore* usage = store.findSlice<UsageStore>())
            usage->refreshClaudeSessions();
    };
    orders.probeLimitsIfStale = [&store](const QDateTime& now) { return probeStaleLimits(store, now); };
}

// The daily maintenance run refreshes the Cloudflare snapshot in the background; an unforced
// scan passes over a snapshot that is still fresh.
void refreshCloudflareDaily(WibbeltStore& store)
{
    MaintenanceStore* maintenance = store.findSlice<MaintenanceStore>();
    CloudflareStore* cloudflare = store.findSlice<CloudflareStore>();
    if (!maintenance || !cloudflare)
        return;
    maintenance->setBackgroundRefresh([cloudflare] {
        cloudflare->scanCloudflare(false); // detached: the run goes on at once
    });
}

QCoro::Task<> syncIdeaInbox(WibbeltStore& store)
{
    IdeaInboxStore* inbox = store.findSlice<IdeaInboxStore>();
    if (!inbox)
        co_return;
    QCoro::Task<> syncing = inbox->syncIdeaInbox();
    co_await syncing;
}

// The vault read in, then written back at the run's time, while the callouts are there.
QCoro::Task<> bringVaultInStep(WibbeltStore& store, QDateTime now)
{
    CalloutStore* callouts = store.findSlice<CalloutStore>();
    if (!callouts)
        co_return;
    QCoro::Task<> refreshing = callouts->vault().refreshVault();
    co_await refreshing;
    CalloutStore* still = store.findSlice<CalloutStore>();
    if (!still)
        co_return;
    QCoro::Task<> syncing = still->vault().syncVault(now);
    co_await syncing;
}

QCoro::Task<> computeResonances(WibbeltStore& store)
{
    ResonanceStore* resonances = store.findSlice<ResonanceStore>();
    if (!resonances)
        co_return;
    QCoro::Task<> computing = resonances->computeResonances();
    co_await computing;
}

QCoro::Task<> buildVocabulary(WibbeltStore& store)
{
    CalloutStore* callouts = store.findSlice<CalloutStore>();
    if (!callouts)
        co_return;
    QCoro::Task<> building = callouts->vocabulary().buildProjectVocabulary(false, std::nullopt, 4);
    co_await building;
}

// The maintenance runs bring the vault in step, the idea inbox in from GitHub, the projects'
// vocabulary up to date and the resonance groups anew: the callouts', the doorman's and the
// lifecycle's work, which the maintenance reaches not.
void maintainOtherFeatures(WibbeltStore& store)
{
    MaintenanceStore* maintenance = store.findSlice<MaintenanceStore>();
    if (!maintenance)
        return;
    maintenance->setIdeaInboxSync([&store] { return syncIdeaInbox(store); });
    maintenance->setVaultSync([&store](const QDateTime& now) { return bringVaultInStep(store, now); });
    maintenance->setVocabularyBuild([&store] { return buildVocabulary(store); });
    maintenance->setResonanceComputation([&store] { return computeResonances(store); });
}

// The features that hand callouts in (the idea inbox, a Cloudflare finding, a mail, the panel's
// capture button) find the callouts' requests behind their door, opened here once the callouts
// are attached; the door goes before the callouts, which close it when they go first.
void openTheCalloutDoor(MainRegistry& registry)
{
    CalloutStore& callouts = registry.attachSlice<CalloutStore>();
    registry.attachSlice<CalloutDoor>().open(&callouts);
}

// The phone exchange stores into and changes the callouts through their requests; a
// callout's question without a project is answered from what the phone chat knows.
void registerPhone(MainRegistry& registry)
{
    CalloutStore& callouts = registry.attachSlice<CalloutStore>();
    callouts.setKnowledge(ChatKnowledge::forCallouts(registry.store()));
    registerPhoneViews(registry, callouts, registry.attachSlice<RemoteCardFeed>());
}

// The chat knows the vault's notes that fit a question and the mail that waits for a reply
// through mail's search and reading: handed in here, as the chat names mail not and mail
// reaches not the chat's slices.
void mailForTheChat(MainRegistry& registry)
{
    MailStore* mail = registry.store().findSlice<MailStore>();
    if (!mail)
        return;
    registry.attachSlice<ChatNotes>(MailChatHooks::noteSearch());
    registry.attachSlice<ChatMail>(MailChatHooks::waiting(*mail, registry.store()), MailStore::readDays);
}

// A project's failed scan or analysis goes to the beta kit's error tracking too, which the
// store and the analyses name not.
void trackFailuresWithTheKit(WibbeltStore& store, QuillonKitService& kit)
{
    store.hooks().setErrorTracker([&kit](const QString& text) { kit.trackError(text); });
}

} // namespace

void registerMainFeatures(MainRegistry& registry, QuillonKitService& kit)
{
    registerRovivoViews(registry);
    // First of the slices: the agents' usage, which the features below read.
    registerUsageViews(registry, [&store = registry.store()] { return store.now(); });
    registerSteeringViews(registry);
    registerLifecycleViews(registry);
    decisionsForTheLifecycle(registry.store());
    registerAnalysesViews(registry);
    registerDoormanViews(registry);
    registerHygieneViews(registry, registry.attachSlice<CleanupStore>()); // shows the doorman's running work
    sweepForTheDoorman(registry.store());
    ordersForTheHygiene(registry.store());
    registerGoalViews(registry);
    registerTodoViews(registry);
    registerProjectsViews(registry);
    registerSettingsViews(registry);
    registerScanViews(registry);
    registerDiskViews(registry, registry.attachSlice<DevSpaceStore>());
    hintOnMemoryPressure(registry.store());
    registerOrchestratorViews(registry, registry.attachSlice<UsageStore>());
    registerMissionsViews(registry, [&store = registry.store()](QUuid project) { analyzeAgain(store, project); });
    registerWebPageViews(registry);
    registerCalloutViews(registry);
    openTheCalloutDoor(registry);
    registerDevSpaceViews(registry);
    registry.attachSlice<DevSpaceStore>().keepFreedTally(Defaults::standard()); // outlasts a restart that day
    registerPhone(registry); // after the callouts, whose slice its passes store into
    registerMailViews(registry);
    mailForTheChat(registry);
    registerKnowledgeViews(registry);
    registerIdeasViews(registry); // the project menu's way to the idea service
    registerMaintenanceViews(registry);
    maintainOtherFeatures(registry.store());
    registerChatViews(registry);
    peersForTheChat(registry.store());
    registerBrainViews(registry);
    registerCloudflareViews(registry);
    refreshCloudflareDaily(registry.store());
    registerDesktopReachViews(registry); // the projects on the session bus for search and the command line
    registerHelpViews(registry);
    registerMenuBarViews(registry);
    registerLeftoversViews(registry, registry.store().slice<HygieneStore>(), registry.attachSlice<DevSpaceStore>());
    registerDisplayViews(registry); // reads the steering, goals, usage and developer-space parts of the read model
    ordersForTheDisplay(registry.store());
    registerBetaViews(registry, kit);
    trackFailuresWithTheKit(registry.store(), kit);
}

} // namespace tavrin
