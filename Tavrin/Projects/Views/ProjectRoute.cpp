/*
 * Turns a project id and the store's current tab into the widgets of the project route: a page and
 * the bar above it. Both factories draw on a ProjectRouteParts, which a caller supplies or which
 * is filled from the application's own slices and launchers. Registration first lets pages
 * registered by features take precedence over those parts, then keeps the result in two lambdas
 * that run when the route is requested. These lambdas refer to the store and the registry by
 * reference, so both must outlive the registered route.
 */
#include "Tavrin/Projects/Views/ProjectRoute.h"

#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Projects/CostRadarStore.h"
#include "Tavrin/Projects/Views/CostViews.h"
#include "Tavrin/Projects/Views/ProjectActionsMenu.h"
#include "Tavrin/Projects/Views/ProjectBar.h"
#include "Tavrin/Projects/Views/ProjectPage.h"
#include "Tavrin/Projects/Views/ProjectReportPage.h"
#include "Tavrin/Projects/Views/RorarodorSection.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin::ProjectRoute {

QWidget* makePage(WibbeltStore& store, const ProjectRouteParts& parts, const QString& parameter)
{
    const QUuid id = QUuid::fromString(parameter);
    const ProjectTab tab = store.state().mainTab;
    // Other tabs branch off before the steering row is looked up, so whether a project without
    // such a row gets a page there is up to the supplier of the tab.
    if (tab != ProjectTab::Overview)
        return parts.tabPage ? parts.tabPage(id, tab) : nullptr;
    const SteeringItem* row = ProjectReadModel::find<SteeringReading>(store)->steeringItem(id);
    return row ? new ProjectPage(store, *row, parts) : nullptr;
}

QWidget* makeBar(WibbeltStore& store, const ProjectRouteParts& parts, const QString& parameter)
{
    const SteeringItem* row = ProjectReadModel::find<SteeringReading>(store)->steeringItem(
        QUuid::fromString(parameter));
    return row ? new ProjectBar(store, *row, parts.bar, parts.moreActions) : nullptr;
}

// The slices are looked up when a page asks: the application attaches them after registering.
ProjectRouteParts applicationParts(WibbeltStore& store)
{
    ProjectRouteParts parts;
    // A missing cost slice is an ordinary state for these three hooks: the page then gets an empty
    // id list, a null line, or no watch at all.
    parts.costs.items = [&store](const QString& path) {
        QStringList ids;
        if (const CostRadarStore* costs = store.findSlice<CostRadarStore>())
            for (const CostItem& item : costs->costItemsToSave(path))
                ids << item.id;
        return ids;
    };
    parts.costs.line = [&store](const QString& path, const QString& itemId) -> QWidget* {
        CostRadarStore* costs = store.findSlice<CostRadarStore>();
        return costs ? makeCostLine(*costs, path, itemId) : nullptr;
    };
    parts.costs.watch = [&store](QObject* receiver, std::function<void()> changed) {
        if (const CostRadarStore* costs = store.findSlice<CostRadarStore>())
            costs->watchCosts(receiver, std::move(changed));
    };
    parts.sharpening = [&store](const Rorarodor& loop) -> QWidget* {
        return new RorarodorSection(loop, store.desktop());
    };
    parts.tabPage = [&store](QUuid id, ProjectTab tab) -> QWidget* { return ProjectReportPage::make(store, id, tab); };
    parts.bar = ProjectBarActions::application(store);
    parts.moreActions = [&store](QUuid id) -> QWidget* { return new ProjectActionsMenu(store, id); };
    return parts;
}

void registerRoute(MainRegistry& registry)
{
    registerRoute(registry, applicationParts(registry.store()));
}

// Takes the parts by value because it rewrites two of them, the tab pages and the sections, before
// the lambdas below keep their own copies. Both rewrites must therefore come before the two
// registrations.
void registerRoute(MainRegistry& registry, ProjectRouteParts parts)
{
    WibbeltStore& store = registry.store();
    // A tab a feature owns shows the feature's page; the others the project's own.
    parts.tabPage = [&registry, own = std::move(parts.tabPage)](QUuid id, ProjectTab tab) -> QWidget* {
        // The registry is asked on each request, so a feature that registers its tab after this
        // route is still found. Once a feature owns the tab its answer is final: a null page from
        // it does not fall back to `own`.
        if (const PageRegistry::ProjectTabPage* page = registry.pages().projectTab(tab))
            return (*page)(id);
        return own ? own(id, tab) : nullptr;
    };
    if (!parts.sections)
        parts.sections = [&registry](const QString& parameter, SectionOrders orders) {
            return registry.sections().make(CompositePage::Project, parameter, orders);
        };
    // The bar's lambda copies the parts and the page's lambda then moves them away. In the
    // opposite order the bar would capture moved-from functions.
    registry.pages().addBar(RouteKind::Project,
                            [&store, parts](const QString& parameter) { return makeBar(store, parts, parameter); });
    registry.pages().add(RouteKind::Project, [&store, parts = std::move(parts)](const QString& parameter) {
        return makePage(store, parts, parameter);
    });
}

} // namespace tavrin::ProjectRoute
