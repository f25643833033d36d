/*
 * Converts the id record to and from JSON. Both fields are required, so a record without a
 * creation time does not decode, and deviceid::resolve replaces it.
 */
#include "QuillonKit/Storage/PersistedDeviceId.h"

#include "common/Json.h"

namespace tavrin::quillon {

PersistedDeviceId PersistedDeviceId::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    return {reader.required<QString>(QStringLiteral("id")), reader.required<QString>(QStringLiteral("createdAt"))};
}

QJsonObject PersistedDeviceId::toJson() const
{
    return json::ObjectWriter().set(QStringLiteral("id"), id).set(QStringLiteral("createdAt"), createdAt).object();
}

} // namespace tavrin::quillon
