#include "Tavrin/Records/Report/RoadmapItem.h"

#include "common/Json.h"

namespace tavrin {

RoadmapItem RoadmapItem::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    RoadmapItem record;
    record.title = r.required<QString>(QStringLiteral("t"));
    record.description = r.required<QString>(QStringLiteral("d"));
    record.tag = r.optional<QString>(QStringLiteral("tag"));
    record.isNext = r.required<bool>(QStringLiteral("next"));
    return record;
}

QJsonObject RoadmapItem::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("t"), title)
        .set(QStringLiteral("d"), description)
        .set(QStringLiteral("tag"), tag)
        .set(QStringLiteral("next"), isNext)
        .object();
}

} // namespace tavrin
