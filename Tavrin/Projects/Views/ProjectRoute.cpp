#include "Tavrin/Projects/Views/ProjectRoute.h"

#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Callouts/VaultSectionTexts.h"
#include "Tavrin/Callouts/Views/ProjectCalloutsSection.h"
#include "Tavrin/Callouts/Views/VaultSection.h"

#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Projects/CostRadarStore.h"
#include "Tavrin/Projects/Views/CostViews.h"
#include "Tavrin/Projects/Views/ProjectActionsMenu.h"
#include "Tavrin/Projects/Views/ProjectBar.h"
#include "Tavrin/Projects/Views/ProjectPage.h"
#include "Tavrin/Projects/Views/ProjectReportPage.h"
#include "Tavrin/Projects/Views/RorarodorSection.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <algorithm>

namespace tavrin::ProjectRoute {
namespace {

const SteeringItem* projectRouteRow(WibbeltStore& store, const QUuid& id)
{
    const auto& rows = store.slice<SteeringStore>().steeringItems();
    const auto found = std::ranges::find(rows, id, &SteeringItem::id);
    return id.isNull() || found == rows.end() ? nullptr : &*found;
}

// The callouts slice keeps the vault; a store without it shows no vault fold.
ProjectPageVault vaultPart(WibbeltStore& store)
{
    ProjectPageVault vault;
    vault.summary = [&store](const QString& path) -> std::optional<QString> {
        const CalloutStore* callouts = store.findSlice<CalloutStore>();
        return callouts ? VaultSectionTexts::foldSummary(callouts->vault().vaultIndex(), path) : std::nullopt;
    };
    vault.section = [&store](const QString& path) -> QWidget* {
        CalloutStore* callouts = store.findSlice<CalloutStore>();
        return callouts ? new VaultSection(callouts->vault(), path, false, store.desktop()) : nullptr;
    };
    vault.watch = [&store](QObject* receiver, std::function<void()> changed) {
        if (CalloutStore* callouts = store.findSlice<CalloutStore>())
            QObject::connect(&callouts->vault(), &VaultSync::vaultChanged, receiver, std::move(changed));
    };
    return vault;
}

} // namespace

QWidget* makePage(WibbeltStore& store, const ProjectRouteParts& parts, const QString& parameter)
{
    const QUuid id = QUuid::fromString(parameter);
    const ProjectTab tab = store.state().mainTab;
    if (tab != ProjectTab::Overview)
        return parts.tabPage ? parts.tabPage(id, tab) : nullptr;
    const SteeringItem* row = projectRouteRow(store, id);
    return row ? new ProjectPage(store, *row, parts) : nullptr;
}

QWidget* makeBar(WibbeltStore& store, const ProjectRouteParts& parts, const QString& parameter)
{
    const SteeringItem* row = projectRouteRow(store, QUuid::fromString(parameter));
    return row ? new ProjectBar(store, *row, parts.bar, parts.moreActions) : nullptr;
}

// The slices are looked up when a page asks: the application attaches them after registering.
ProjectRouteParts applicationParts(WibbeltStore& store)
{
    ProjectRouteParts parts;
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
    parts.vault = vaultPart(store);
    parts.callouts.section = [&store](const QString& path) -> QWidget* {
        return store.findSlice<CalloutStore>() ? new ProjectCalloutsSection(store, path, false) : nullptr;
    };
    parts.callouts.present = [&store](const QString& path) {
        const CalloutStore* callouts = store.findSlice<CalloutStore>();
        return callouts && ProjectCalloutsSection::hasContent(*callouts, path);
    };
    parts.callouts.watch = [&store](QObject* receiver, std::function<void()> changed) {
        if (const CalloutStore* callouts = store.findSlice<CalloutStore>()) {
            QObject::connect(callouts, &CalloutStore::calloutsChanged, receiver, changed);
            QObject::connect(callouts, &CalloutStore::paraChanged, receiver, changed);
        }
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

void registerRoute(MainRegistry& registry, ProjectRouteParts parts)
{
    WibbeltStore& store = registry.store();
    registry.addPageBar(RouteKind::Project,
                        [&store, parts](const QString& parameter) { return makeBar(store, parts, parameter); });
    registry.addPage(RouteKind::Project, [&store, parts = std::move(parts)](const QString& parameter) {
        return makePage(store, parts, parameter);
    });
}

} // namespace tavrin::ProjectRoute
