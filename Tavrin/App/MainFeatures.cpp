#include "Tavrin/App/MainFeatures.h"

#include "Tavrin/Analyses/Views/AnalysesViews.h"
#include "Tavrin/Brain/Views/BrainViews.h"
#include "Tavrin/Callouts/Views/CalloutViews.h"
#include "Tavrin/Chat/Views/ChatViews.h"
#include "Tavrin/Cloudflare/CloudflareStore.h"
#include "Tavrin/Cloudflare/Views/CloudflareViews.h"
#include "Tavrin/DevSpace/Views/DevSpaceViews.h"
#include "Tavrin/Disk/DiskStore.h"
#include "Tavrin/Disk/Views/DiskViews.h"
#include "Tavrin/Doorman/Views/DoormanViews.h"
#include "Tavrin/Goals/Views/GoalViews.h"
#include "Tavrin/Goals/Views/TodoViews.h"
#include "Tavrin/Help/Views/HelpViews.h"
#include "Tavrin/Hygiene/LoadStore.h"
#include "Tavrin/Hygiene/Views/HygieneViews.h"
#include "Tavrin/Knowledge/Views/KnowledgeViews.h"
#include "Tavrin/Leftovers/Views/LeftoversViews.h"
#include "Tavrin/Lifecycle/Views/LifecycleViews.h"
#include "Tavrin/Mail/Views/MailViews.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/MainWindow/Views/PlannedViews.h"
#include "Tavrin/Maintenance/MaintenanceStore.h"
#include "Tavrin/Maintenance/Views/MaintenanceViews.h"
#include "Tavrin/MenuBar/Views/DesktopReachViews.h"
#include "Tavrin/MenuBar/Views/MenuBarViews.h"
#include "Tavrin/Missions/Views/MissionsViews.h"
#include "Tavrin/Orchestrator/Views/OrchestratorViews.h"
#include "Tavrin/Phone/Views/PhoneViews.h"
#include "Tavrin/Projects/Views/ProjectsViews.h"
#include "Tavrin/Rovivo/Views/RovivoViews.h"
#include "Tavrin/Scan/Views/ScanViews.h"
#include "Tavrin/Settings/Views/SettingsViews.h"
#include "Tavrin/Steering/Views/SteeringViews.h"
#include "Tavrin/Usage/Views/UsageViews.h"
#include "Tavrin/WebPage/Views/WebPageViews.h"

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
    QObject::disconnect(disk, &DiskStore::memoryPressureRose, load, nullptr);
    QObject::connect(disk, &DiskStore::memoryPressureRose, load, [load](DiskLevel level) {
        load->memoryPressureRose(level == DiskLevel::kritisch); // detached
    });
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

} // namespace

void registerMainFeatures(MainRegistry& registry)
{
    registerPlannedViews(registry); // what is still to come, until its feature takes it over
    registerRovivoViews(registry);
    registerUsageViews(registry); // first of the slices: the agents' usage, which the features below read
    registerSteeringViews(registry);
    registerLifecycleViews(registry);
    registerAnalysesViews(registry);
    registerDoormanViews(registry);
    registerHygieneViews(registry); // the sweep behind the doorman's running work
    registerGoalViews(registry);
    registerTodoViews(registry);
    registerProjectsViews(registry);
    registerSettingsViews(registry);
    registerScanViews(registry);
    registerDiskViews(registry);
    hintOnMemoryPressure(registry.store());
    registerOrchestratorViews(registry);
    registerMissionsViews(registry);
    registerWebPageViews(registry);
    registerCalloutViews(registry);
    registerDevSpaceViews(registry);
    registerPhoneViews(registry); // after the callouts, whose slice its passes store into
    registerMailViews(registry);
    registerKnowledgeViews(registry);
    registerMaintenanceViews(registry);
    registerChatViews(registry);
    registerBrainViews(registry);
    registerCloudflareViews(registry);
    refreshCloudflareDaily(registry.store());
    registerDesktopReachViews(registry); // the projects on the session bus for search and the command line
    registerHelpViews(registry);
    registerMenuBarViews(registry);
    registerLeftoversViews(registry); // reads the hygiene and developer-space slices
}

} // namespace tavrin
