#include "Tavrin/Projects/Views/ProjectRoute.h"

#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Projects/Views/ProjectPage.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <algorithm>

namespace tavrin::ProjectRoute {

QWidget* makePage(WibbeltStore& store, const ProjectRouteParts& parts, const QString& parameter)
{
    const QUuid id = QUuid::fromString(parameter);
    const ProjectTab tab = store.state().mainTab;
    if (tab != ProjectTab::Overview)
        return parts.tabPage ? parts.tabPage(id, tab) : nullptr;
    const auto& rows = store.slice<SteeringStore>().steeringItems();
    const auto found = std::ranges::find(rows, id, &SteeringItem::id);
    if (id.isNull() || found == rows.end())
        return nullptr;
    return new ProjectPage(store, *found, parts);
}

void registerRoute(MainRegistry& registry, ProjectRouteParts parts)
{
    WibbeltStore& store = registry.store();
    registry.addPage(RouteKind::Project, [&store, parts = std::move(parts)](const QString& parameter) {
        return makePage(store, parts, parameter);
    });
}

} // namespace tavrin::ProjectRoute
