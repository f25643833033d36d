/*
 * Decides by scheme and host alone whether an address may be used; both public checks share one
 * rule and differ only in their scheme pair.
 */
#include "QuillonKit/Wire/ServiceAddress.h"

#include <QHostAddress>

namespace tavrin::quillon::serviceAddress {

bool isLoopbackHost(const QString& host)
{
    if (host.compare(u"localhost", Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

namespace {

bool allowed(const QUrl& url, QStringView secure, QStringView plain)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == secure)
        return true;
    return scheme == plain && isLoopbackHost(url.host());
}

} // namespace

bool isAllowedServiceBase(const QUrl& url)
{
    return allowed(url, u"https", u"http");
}

bool isAllowedLiveLink(const QUrl& url)
{
    return allowed(url, u"wss", u"ws");
}

} // namespace tavrin::quillon::serviceAddress
