#include "Tavrin/Projects/Views/ProjectsViews.h"

#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Projects/CostActions.h"
#include "Tavrin/Projects/CostRadarStore.h"
#include "Tavrin/Projects/Views/CostViews.h"
#include "Tavrin/Projects/Views/FoldersPane.h"
#include "Tavrin/Projects/Views/NoticeOpenersViews.h"
#include "Tavrin/Projects/Views/ProjectRoute.h"
#include "Tavrin/Projects/Views/ProjectTablePage.h"

namespace tavrin {

void registerProjectsViews(MainRegistry& registry)
{
    registry.attachSlice<CostRadarStore>();
    // Each page of the folder adds its route here.
    registerProjectTable(registry);
    registerCostViews(registry);
    ProjectRoute::registerRoute(registry);
    registerNoticeOpeners(registry);
    registry.addBridge(costActions);
    registerFoldersPane(registry);
}

} // namespace tavrin
