/*
 * Registers a launch step that connects the store to the session bus services. The hooks answer
 * catalog and decision questions from the current steering rows and turn open and search requests
 * into window navigation, while changes to those rows schedule a new publication to the search
 * index.
 */
#include "Tavrin/MenuBar/Views/DesktopReachViews.h"

#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/MenuBar/DesktopServices.h"
#include "Tavrin/MenuBar/ProjectCatalog.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <algorithm>

namespace tavrin {

void registerDesktopReachViews(MainRegistry& registry)
{
    WibbeltStore& store = registry.store();
    // The entities are the steering rows, read from the read model at each question.
    registry.steps().addLaunch([&store](NotificationCenter&) -> std::shared_ptr<void> {
        // Each hook holds the store by reference, so the store must outlive the services that keep
        // the hooks.
        DesktopServices::Hooks hooks;
        hooks.catalog = [&store] { return ProjectCatalog::entities(steeringItems(store), steeringNow(store)); };
        hooks.openDecisions = [&store] {
            return ProjectCatalog::openDecisions(steeringItems(store), steeringNow(store));
        };
        hooks.open = [&store](const QString& path) {
            const auto& projects = store.state().discoveredProjects;
            const auto found = std::ranges::find(projects, path, &WibbeltStore::DiscoveredProject::path);
            // A path that matches no discovered project opens nothing.
            if (found != projects.end())
                MainWindow::showProject(found->id, ProjectTab::Overview);
        };
        hooks.search = [&store](const QString& words) {
            store.set(&StoreState::mainSearch, words);
            MainWindow::show(MainList::Alle, MainRoute::of(RouteKind::Table));
        };
        auto services = std::make_shared<DesktopServices>(std::move(hooks));
        services->exportOnSessionBus();
        ProjectSpotlight& spotlight = services->spotlight();
        // Projects, steering and settings all reach the rows: a change of them is a change here.
        watchSteering(store, &spotlight, [&spotlight] { spotlight.schedule(); });
        // Makes a first publication due 10 s after launch even if no row changes.
        spotlight.schedule();
        // Returned as shared_ptr<void>, the services hide their type but are still destroyed as
        // DesktopServices once the last holder lets go.
        return services;
    });
}

} // namespace tavrin
