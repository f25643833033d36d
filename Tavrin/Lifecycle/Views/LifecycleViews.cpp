#include "Tavrin/Lifecycle/Views/LifecycleViews.h"

#include "Tavrin/Lifecycle/CleanupStore.h"
#include "Tavrin/Lifecycle/GitHubSettings.h"
#include "Tavrin/Lifecycle/LifecycleBridge.h"
#include "Tavrin/Lifecycle/LifecycleStore.h"
#include "Tavrin/Lifecycle/ResonanceStore.h"
#include "Tavrin/Lifecycle/TrashStore.h"
#include "Tavrin/Lifecycle/Views/DeleteProjectDialog.h"
#include "Tavrin/Lifecycle/Views/GitHubPane.h"
#include "Tavrin/Lifecycle/Views/ResonancePage.h"
#include "Tavrin/Lifecycle/Views/TrashSheet.h"
#include "Tavrin/MainWindow/ActionParameters.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/MainWindow/Views/MainWindowView.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

namespace {

// "trashSheet": the Trash sheet over the projects that may go, on the main window. It moves
// nothing until the user confirms there.
ActionResult openTrashSheet(WibbeltStore& store)
{
    TrashStore* trash = store.findSlice<TrashStore>();
    if (!trash)
        return ActionResult::failed(QStringLiteral("the Trash is not there"));
    MainWindow::show();
    auto* sheet = new TrashSheet(*trash, TrashItem::readyToTrash(trash->items()), MainWindow::window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return ActionResult::ok(QStringLiteral("trash sheet open"));
}

// "askDelete": the confirmation the row menu's "Delete…" opens, over the main window; nothing
// is deleted until the user types the name there.
ActionResult askDelete(WibbeltStore& store, const QMap<QString, QString>& parameters)
{
    const std::optional<QUuid> id = ActionParameters::projectId(store, parameters);
    if (!id)
        return ActionResult::failed(QStringLiteral("project not found"));
    MainWindow::show();
    DeleteProjectDialog::ask(store, *id, MainWindow::window());
    return ActionResult::ok(QStringLiteral("delete confirmation asked"));
}

// "resonanzCluster": the Resonances tool on the group at `index` of the last run.
NavigationResult openResonanceCluster(WibbeltStore& store, const QMap<QString, QString>& parameters)
{
    const qint64 index =
        ActionParameters::wholeNumber(ActionParameters::text(parameters, QStringLiteral("index"))).value_or(0);
    ResonanceStore& resonances = store.slice<ResonanceStore>();
    const auto& clusters = resonances.state().resonanceClusters;
    if (index < 0 || index >= qint64(clusters.size()))
        return {false, QStringLiteral("no cluster at index ") + QString::number(index)};
    resonances.setResonanceFocus(clusters.at(size_t(index)).id);
    resonances.setResonanzCluster(int(index));
    MainWindow::showTool(MainTool::Resonanz);
    return {true, QStringLiteral("opened resonance cluster ") + QString::number(index)};
}

void addNavigations(MainRegistry& registry)
{
    WibbeltStore& store = registry.store();
    registry.bridge().addNavigation(QStringLiteral("resonanzen"), [](const auto&) {
        MainWindow::showTool(MainTool::Resonanz);
        return NavigationResult{true, QStringLiteral("opened resonances")};
    });
    registry.bridge().addNavigation(QStringLiteral("resonanzCluster"), [&store](const auto& parameters) {
        return openResonanceCluster(store, parameters);
    });
}

} // namespace

void registerLifecycleViews(MainRegistry& registry)
{
    WibbeltStore& store = registry.store();
    registry.attachSlice<LifecycleStore>();
    registry.attachSlice<CleanupStore>(); // the clean-up list, read once
    registry.attachSlice<TrashStore>();
    ResonanceStore& resonances = registry.attachSlice<ResonanceStore>();
    // The resonance groups of the last run, by project path, once the projects are known.
    registry.steps().addStart([&resonances] { resonances.loadResonanceCache(); });
    // Opens on the group the store names, when it names one. Opening it groups the projects
    // once when they were never grouped; the page follows the computation.
    registry.tools().add(MainTool::Resonanz,
                         {.symbol = QStringLiteral("circle.hexagongrid"),
                          .tip = QStringLiteral("Projects that overlap"),
                          .toolsMenu = true,
                          .page = [&store, &resonances]() -> QWidget* {
                              auto* page = new ResonancePage(store, resonances.resonanzCluster());
                              resonances.ensureResonances(); // runs on by itself
                              return page;
                          }});
    registry.pages().addShown(RouteKind::Table, refreshStaleInventory(store));
    registry.bridge().addAction(
        QStringLiteral("trashSheet"),
        BridgeAction::now(ActionClass::reads, [&store](const auto&) { return openTrashSheet(store); }));
    registry.bridge().addAction(QStringLiteral("askDelete"),
                                BridgeAction::now(ActionClass::reads, [&store](const auto& parameters) {
                                    return askDelete(store, parameters);
                                }));
    registry.bridge().add(lifecycleBridge);
    addNavigations(registry);
    registry.settingsPanes().add(gitHubSettings::section(), [&store] { return new GitHubPane(store); });
}

std::function<void()> refreshStaleInventory(WibbeltStore& store)
{
    return [&store] {
        if (LifecycleStore* lifecycle = store.findSlice<LifecycleStore>())
            lifecycle->refreshGitHubInventory(false); // runs on by itself
    };
}

} // namespace tavrin
