/*
 * Plugs the project pages, stores, bridges and the folders pane into the main window's registry.
 * The stores are attached first, since the dashboard navigation keeps a reference to the cost
 * store. That navigation is the one route answered here: it opens a project's costs when the
 * parameter names a known project, and otherwise just shows the main window.
 */
#include "Tavrin/Projects/Views/ProjectsViews.h"

#include "Tavrin/MainWindow/ActionParameters.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/Projects/AISearchStore.h"
#include "Tavrin/Projects/CostBridge.h"
#include "Tavrin/Projects/CostRadarStore.h"
#include "Tavrin/Projects/ProjectTableBridge.h"
#include "Tavrin/Projects/Views/CostViews.h"
#include "Tavrin/Projects/Views/FoldersPane.h"
#include "Tavrin/Projects/Views/NoticeOpenersViews.h"
#include "Tavrin/Projects/Views/ProjectRoute.h"
#include "Tavrin/Projects/Views/ProjectTablePage.h"

namespace tavrin {

namespace {

// "dashboard": the dashboard went; its cost view is the Costs list, on the project `costs` names.
NavigationResult openDashboard(const WibbeltStore& store, const CostRadarStore& costs,
                               const QMap<QString, QString>& parameters)
{
    const std::optional<QString> name = ActionParameters::text(parameters, QStringLiteral("costs"));
    // A missing `costs` parameter and a name that matches no project both end as an empty optional
    // and fall through to the main window, which still counts as success.
    if (const auto project = name ? ActionParameters::findProject(store, *name) : std::nullopt) {
        costs.showCosts(project->path);
        return {true, QStringLiteral("opened dashboard on costs")};
    }
    MainWindow::show();
    return {true, QStringLiteral("opened main window (dashboard is gone)")};
}

} // namespace

void registerProjectsViews(MainRegistry& registry)
{
    WibbeltStore& store = registry.store();
    CostRadarStore& costs = registry.attachSlice<CostRadarStore>();
    registry.attachSlice<AISearchStore>(); // the project list's AI search
    // Each page of the folder adds its route here.
    registerProjectTable(registry);
    registerCostViews(registry);
    ProjectRoute::registerRoute(registry);
    registerNoticeOpeners(registry);
    registry.bridge().add(costBridge);
    registry.bridge().add(projectTableBridge);
    // Both stores are captured by reference, so they must live as long as the bridge can call
    // this.
    registry.bridge().addNavigation(QStringLiteral("dashboard"), [&store, &costs](const auto& parameters) {
        return openDashboard(store, costs, parameters);
    });
    registerFoldersPane(registry);
}

} // namespace tavrin
