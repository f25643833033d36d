#include "Tavrin/WebPage/Views/WebPageViews.h"

#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "Tavrin/WebPage/Views/WebPageView.h"

namespace tavrin {

void registerWebPageViews(MainRegistry& registry)
{
    WibbeltStore& store = registry.store();
    // The window builds a new page for every new address (mainTools::widePageKey).
    registry.addTool(MainTool::Web, {.symbol = QStringLiteral("globe"), .page = [&store]() -> QWidget* {
                                         const StoreState& state = store.state();
                                         if (!state.mainWebURL)
                                             return new QWidget;
                                         return new WebPageView(*state.mainWebURL, state.mainWebTitle, store.desktop());
                                     }});
}

} // namespace tavrin
