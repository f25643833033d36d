#include "Tavrin/Records/Report/ImplementationAudit.h"

#include "common/Json.h"

namespace tavrin {

ImplementationAudit ImplementationAudit::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    ImplementationAudit record;
    record.dimensions = r.required<std::vector<DimensionScore>>(QStringLiteral("dimensions"));
    record.befunde = r.optional<std::vector<QString>>(QStringLiteral("befunde"));
    return record;
}

QJsonObject ImplementationAudit::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("dimensions"), dimensions)
        .set(QStringLiteral("befunde"), befunde)
        .object();
}

} // namespace tavrin
