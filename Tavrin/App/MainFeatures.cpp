#include "Tavrin/App/MainFeatures.h"

#include "Tavrin/Analyses/Views/AnalysesViews.h"
#include "Tavrin/Callouts/Views/CalloutViews.h"
#include "Tavrin/Cloudflare/Views/CloudflareViews.h"
#include "Tavrin/Doorman/Views/DoormanViews.h"
#include "Tavrin/Goals/Views/GoalViews.h"
#include "Tavrin/Goals/Views/TodoViews.h"
#include "Tavrin/Lifecycle/Views/LifecycleViews.h"
#include "Tavrin/MainWindow/Views/PlannedViews.h"
#include "Tavrin/Orchestrator/Views/OrchestratorViews.h"
#include "Tavrin/Projects/Views/ProjectsViews.h"
#include "Tavrin/Rovivo/Views/RovivoViews.h"
#include "Tavrin/Scan/Views/ScanViews.h"
#include "Tavrin/Settings/Views/SettingsViews.h"
#include "Tavrin/Steering/Views/SteeringViews.h"
#include "Tavrin/Usage/Views/UsageViews.h"
#include "Tavrin/WebPage/Views/WebPageViews.h"

namespace tavrin {

void registerMainFeatures(MainRegistry& registry)
{
    registerPlannedViews(registry); // what is still to come, until its feature takes it over
    registerRovivoViews(registry);
    registerUsageViews(registry); // first of the slices: the agents' usage, which the features below read
    registerSteeringViews(registry);
    registerLifecycleViews(registry);
    registerAnalysesViews(registry);
    registerDoormanViews(registry);
    registerGoalViews(registry);
    registerTodoViews(registry);
    registerProjectsViews(registry);
    registerSettingsViews(registry);
    registerScanViews(registry);
    registerOrchestratorViews(registry);
    registerWebPageViews(registry);
    registerCalloutViews(registry);
    registerCloudflareViews(registry);
}

} // namespace tavrin
