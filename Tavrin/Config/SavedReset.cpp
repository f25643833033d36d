#include "Tavrin/Config/SavedReset.h"

#include "common/Json.h"
#include "common/Uuid.h"

namespace tavrin {

SavedReset SavedReset::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    return {uuids::required(r, QStringLiteral("id")), r.required<QString>(QStringLiteral("tool")),
            r.requiredReferenceDate(QStringLiteral("expiresAt")), r.optionalReferenceDate(QStringLiteral("usedAt"))};
}

QJsonObject SavedReset::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("id"), uuids::toText(id))
        .set(QStringLiteral("tool"), tool)
        .setReferenceDate(QStringLiteral("expiresAt"), expiresAt)
        .setReferenceDate(QStringLiteral("usedAt"), usedAt)
        .object();
}

} // namespace tavrin
