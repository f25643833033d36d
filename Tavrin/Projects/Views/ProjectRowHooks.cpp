/*
 * Fills a RowHooks with lambdas that forward a table row's actions to the desktop, the main
 * window, the cost slice and the confirmation dialogs. The lambdas refer to the store by
 * reference, so it must outlive the hooks, while the host widget may go away earlier.
 */
#include "Tavrin/Projects/Views/ProjectRowHooks.h"

#include "Tavrin/Lifecycle/LifecycleDoor.h"
#include "Tavrin/Lifecycle/LifecycleRequests.h"
#include "Tavrin/Lifecycle/Views/DeleteProjectDialog.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/Platform/DesktopOpener.h"
#include "Tavrin/Projects/CostRadarStore.h"
#include "Tavrin/Projects/Views/RemoteConfirmations.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QPointer>
#include <QWidget>

namespace tavrin {

RowHooks projectRowHooks(WibbeltStore& store, QWidget* host)
{
    // A guarded pointer, because a hook can be called after the host is destroyed; the three
    // dialog hooks then do nothing. The window is read from the host at the time of the call, so a
    // dialog opens over the window the host is in at that moment.
    const QPointer<QWidget> page(host);
    RowHooks hooks;
    hooks.openTerminal = [&store](const QString& folder) { store.desktop().openTerminal(folder); };
    hooks.openEditor = [&store](const QString& folder) { store.desktop().openEditor(folder); };
    hooks.showProject = [](const QUuid& id) { MainWindow::showProject(id, ProjectTab::Overview); };
    hooks.showGoals = [](const QUuid& id) { MainWindow::showGoals(id); };
    hooks.showCosts = [&store](const QString& path) {
        if (const CostRadarStore* costs = store.findSlice<CostRadarStore>())
            costs->showCosts(path);
    };
    hooks.deleteProject = [&store, page](const QUuid& id) {
        if (page)
            DeleteProjectDialog::ask(store, id, page->window());
    };
    hooks.remoteArchive = [&store, page](const GitHubRepo& repo) {
        // Asks only when both the host and the lifecycle requests exist; otherwise the click has
        // no effect.
        if (LifecycleRequests* lifecycle = LifecycleDoor::requests(store); page && lifecycle)
            RemoteConfirmations::askArchive(*lifecycle, repo, page->window());
    };
    hooks.remoteDelete = [&store, page](const GitHubRepo& repo) {
        if (LifecycleRequests* lifecycle = LifecycleDoor::requests(store); page && lifecycle)
            RemoteConfirmations::askDelete(*lifecycle, repo, page->window());
    };
    return hooks;
}

} // namespace tavrin
