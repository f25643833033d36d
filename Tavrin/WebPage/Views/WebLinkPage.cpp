#include "Tavrin/WebPage/Views/WebLinkPage.h"

#include "Tavrin/WebPage/WebAddress.h"

namespace tavrin {

WebLinkPage::WebLinkPage(QObject* parent) : QWebEnginePage(parent)
{
}

bool WebLinkPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame)
{
    const WebAddressRoute route = webAddress::route(url);
    if (route == WebAddressRoute::InView)
        return true;
    // Queued: a question asked inside the engine's call would hold the engine up.
    if (route == WebAddressRoute::AskFirst && isMainFrame)
        QMetaObject::invokeMethod(
            this, [this, url] { Q_EMIT outsideAddress(url); }, Qt::QueuedConnection);
    return false;
}

} // namespace tavrin
