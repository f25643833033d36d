/*
 * Attaches the slice that holds the page's address and heading, then offers it in two ways: as
 * port functions that show, read and watch it, and as the factory for the web tool's page. The
 * lambdas capture the slice and the store by reference, so both must outlive them.
 */
#include "Tavrin/WebPage/Views/WebPageViews.h"

#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "Tavrin/WebPage/Views/WebPageView.h"
#include "Tavrin/WebPage/WebPageStore.h"

namespace tavrin {

void registerWebPageViews(MainRegistry& registry)
{
    WibbeltStore& store = registry.store();
    WebPageStore& page = registry.attachSlice<WebPageStore>();
    registry.ports().setWebPage(
        {.show = [&page](const QUrl& address, const QString& title) { page.show(address, title); },
         .address = [&page] { return page.address(); },
         .title = [&page] { return page.title(); },
         .watch =
             [&page](QObject* receiver, std::function<void()> changed) {
                 // The receiver is the connection's context, so the callback is dropped when the
                 // receiver is destroyed.
                 QObject::connect(&page, &WebPageStore::changed, receiver, std::move(changed));
             }});
    // The window builds a new page for every new address (mainTools::widePageKey).
    registry.tools().add(MainTool::Web, {.symbol = QStringLiteral("globe"), .page = [&store, &page]() -> QWidget* {
                                             // The address is optional; this check has to come
                                             // before the dereference below.
                                             if (!page.address())
                                                 return new QWidget;
                                             return new WebPageView(*page.address(), page.title(), store.desktop());
                                         }});
}

} // namespace tavrin
