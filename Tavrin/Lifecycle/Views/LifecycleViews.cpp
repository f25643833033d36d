#include "Tavrin/Lifecycle/Views/LifecycleViews.h"

#include "Tavrin/Lifecycle/Views/ResonancePage.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

void registerLifecycleViews(MainRegistry& registry)
{
    WibbeltStore& store = registry.store();
    // Opens on the group the store names, when it names one.
    registry.addTool(
        MainTool::Resonanz,
        {.symbol = QStringLiteral("circle.hexagongrid"),
         .tip = QStringLiteral("Projects that overlap"),
         .toolsMenu = true,
         .page = [&store]() -> QWidget* { return new ResonancePage(store, store.state().resonanzCluster); }});
}

} // namespace tavrin
