/*
 * Maps an order's source to a device name by case-sensitive comparison; "share" and "iphone" give
 * the same name.
 */
#include "Tavrin/Rovivo/RemoteCard.h"

namespace tavrin {

QString RemoteCard::deviceName(const QString& source)
{
    if (source == u"watch")
        return QStringLiteral("Watch");
    if (source == u"iphone" || source == u"share")
        return QStringLiteral("iPhone");
    if (source == u"siri")
        return QStringLiteral("Siri");
    return source;
}

} // namespace tavrin
