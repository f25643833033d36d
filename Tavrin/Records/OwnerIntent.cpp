#include "Tavrin/Records/OwnerIntent.h"

#include "common/Json.h"

namespace tavrin {

OwnerIntent OwnerIntent::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    OwnerIntent record;
    record.text = r.required<QString>(QStringLiteral("text"));
    record.updatedAt = r.optional<QString>(QStringLiteral("updated_at"));
    return record;
}

QJsonObject OwnerIntent::toJson() const
{
    return json::ObjectWriter().set(QStringLiteral("text"), text).set(QStringLiteral("updated_at"), updatedAt).object();
}

} // namespace tavrin
