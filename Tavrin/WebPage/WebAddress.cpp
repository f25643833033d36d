/*
 * Sorts addresses by scheme and host, and supplies the label, the question and the current address
 * that go with them. The functions keep no state of their own.
 */
#include "Tavrin/WebPage/WebAddress.h"

#include "Tavrin/Platform/DesktopOpener.h"

namespace tavrin::webAddress {

WebAddressRoute route(const QUrl& address)
{
    const QString scheme = address.scheme().toLower();
    if (scheme == u"http" || scheme == u"https")
        return address.isValid() && !address.host().isEmpty() ? WebAddressRoute::InView : WebAddressRoute::Never;
    return DesktopOpener::isConfirmableAddress(address) ? WebAddressRoute::AskFirst : WebAddressRoute::Never;
}

QString label(const QUrl& address)
{
    const QString host = address.host();
    return host.isEmpty() ? address.toString() : host;
}

QUrl current(const QUrl& shown, const QUrl& opened)
{
    // A fresh engine view reports about:blank before its first address has committed.
    if (shown.isEmpty() || shown == QUrl(QStringLiteral("about:blank")))
        return opened;
    return shown;
}

QString outsideQuestion(const QUrl& address)
{
    return QStringLiteral("“%1” is not a web page, so Tavrin does not open it here. Open it with the "
                          "application your desktop uses for it?")
        .arg(address.toString());
}

} // namespace tavrin::webAddress
