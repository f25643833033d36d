/*
 * Fills a set of closures over the store and hands it to the store's hooks, so that code knowing
 * just the hooks can reach the desktop and the main window. The closures hold a reference, so they
 * may run only while the store lives. They look up the tool and the project when called, not when
 * registered.
 */
#include "Tavrin/Projects/Views/NoticeOpenersViews.h"

#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/Platform/DesktopOpener.h"
#include "Tavrin/ReadModel/AnalysisReading.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/Store/StoreHooks.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <algorithm>

namespace tavrin {

void registerNoticeOpeners(MainRegistry& registry)
{
    WibbeltStore& store = registry.store();
    NoticeOpeners openers;
    openers.startAgent = [&store](const QString& path, const QString& step) {
        const AnalysisReading* analyses = ProjectReadModel::find<AnalysisReading>(store);
        store.desktop().startAgent(path, step, analyses ? analyses->providerToolName() : QStringLiteral("claude"));
    };
    openers.openEditor = [&store](const QString& path) { store.desktop().openEditor(path); };
    openers.showProject = [&store](const QString& path) {
        const auto& projects = store.state().discoveredProjects;
        const auto found = std::ranges::find(projects, path, &WibbeltStore::DiscoveredProject::path);
        // The path has to match a discovered project's exactly; for one that is not found, nothing
        // opens.
        if (found != projects.end())
            MainWindow::showProject(found->id, ProjectTab::Overview);
    };
    openers.showAllProjects = [&store] {
        store.set(&StoreState::mainTable, MainTableRequest{});
        MainWindow::show(MainList::Alle, MainRoute::of(RouteKind::Table));
    };
    store.hooks().setNoticeOpeners(std::move(openers));
}

} // namespace tavrin
