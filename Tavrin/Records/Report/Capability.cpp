#include "Tavrin/Records/Report/Capability.h"

#include "common/Json.h"

namespace tavrin {

Capability Capability::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    Capability record;
    record.name = r.required<QString>(QStringLiteral("name"));
    record.detail = r.required<QString>(QStringLiteral("detail"));
    record.tags = r.required<std::vector<QString>>(QStringLiteral("tags"));
    return record;
}

QJsonObject Capability::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("name"), name)
        .set(QStringLiteral("detail"), detail)
        .set(QStringLiteral("tags"), tags)
        .object();
}

} // namespace tavrin
