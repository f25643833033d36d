#include "Tavrin/Records/Report/ArchEdge.h"

#include "common/Json.h"

namespace tavrin {

ArchEdge ArchEdge::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    ArchEdge record;
    record.from = r.required<QString>(QStringLiteral("f"));
    record.to = r.required<QString>(QStringLiteral("t"));
    return record;
}

QJsonObject ArchEdge::toJson() const
{
    return json::ObjectWriter().set(QStringLiteral("f"), from).set(QStringLiteral("t"), to).object();
}

} // namespace tavrin
