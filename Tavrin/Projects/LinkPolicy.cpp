/*
 * Decides by scheme: mailto needs a non-empty path, http and https need a host, everything else is
 * refused.
 */
#include "Tavrin/Projects/LinkPolicy.h"

namespace tavrin::LinkPolicy {

bool opens(const QUrl& url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"mailto")
        return !url.path().isEmpty();
    return (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

} // namespace tavrin::LinkPolicy
