/*
 * Decodes the one required member, "wsUrl", as plain text without checking the address.
 */
#include "QuillonKit/Wire/LiveLinkResponse.h"

#include "common/Json.h"

namespace tavrin::quillon {

LiveLinkResponse LiveLinkResponse::fromJson(const QJsonValue& value)
{
    return {json::ObjectReader(value).required<QString>(QStringLiteral("wsUrl"))};
}

} // namespace tavrin::quillon
