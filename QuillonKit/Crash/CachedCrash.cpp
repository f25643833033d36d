/*
 * Converts a crash record to and from JSON; both methods must use the same four keys, or stored
 * records no longer decode.
 */
#include "QuillonKit/Crash/CachedCrash.h"

#include "common/Json.h"

namespace tavrin::quillon {

CachedCrash CachedCrash::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    // The values follow the order of the fields. All are strings, so a swap would still compile.
    return {reader.required<QString>(QStringLiteral("id")), reader.required<QString>(QStringLiteral("summary")),
            reader.required<QString>(QStringLiteral("details")), reader.required<QString>(QStringLiteral("createdAt"))};
}

QJsonObject CachedCrash::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("id"), id)
        .set(QStringLiteral("summary"), summary)
        .set(QStringLiteral("details"), details)
        .set(QStringLiteral("createdAt"), createdAt)
        .object();
}

} // namespace tavrin::quillon
