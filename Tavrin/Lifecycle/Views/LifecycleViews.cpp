#include "Tavrin/Lifecycle/Views/LifecycleViews.h"

#include "Tavrin/Lifecycle/LifecycleStore.h"
#include "Tavrin/Lifecycle/ResonanceStore.h"
#include "Tavrin/Lifecycle/Views/ResonancePage.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

void registerLifecycleViews(MainRegistry& registry)
{
    WibbeltStore& store = registry.store();
    // Opens on the group the store names, when it names one. Opening it groups the projects
    // once when they were never grouped; the page follows the computation.
    registry.addTool(MainTool::Resonanz,
                     {.symbol = QStringLiteral("circle.hexagongrid"),
                      .tip = QStringLiteral("Projects that overlap"),
                      .toolsMenu = true,
                      .page = [&store]() -> QWidget* {
                          auto* page = new ResonancePage(store, store.state().resonanzCluster);
                          store.slice<ResonanceStore>().ensureResonances(); // runs on by itself
                          return page;
                      }});
    registry.addPageShown(RouteKind::Table, refreshStaleInventory(store));
}

std::function<void()> refreshStaleInventory(WibbeltStore& store)
{
    return [&store] {
        if (LifecycleStore* lifecycle = store.findSlice<LifecycleStore>())
            lifecycle->refreshGitHubInventory(false); // runs on by itself
    };
}

} // namespace tavrin
