/*
 * Turns an error path into JSON and back; both directions must keep the same three keys.
 */
#include "portfolio-library/Cloudflare/CloudflareErrorPath.h"

#include "common/Json.h"

namespace tavrin::Cloudflare {

ErrorPath ErrorPath::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    // Values follow the field order; status and count share a type, so a swap would still compile.
    return {r.required<QString>(QStringLiteral("path")), r.required<qint64>(QStringLiteral("status")),
            r.required<qint64>(QStringLiteral("count"))};
}

QJsonObject ErrorPath::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("path"), path)
        .set(QStringLiteral("status"), status)
        .set(QStringLiteral("count"), count)
        .object();
}

} // namespace tavrin::Cloudflare
