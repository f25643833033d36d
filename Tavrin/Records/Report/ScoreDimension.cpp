#include "Tavrin/Records/Report/ScoreDimension.h"

#include "common/Json.h"

namespace tavrin {

ScoreDimension ScoreDimension::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    ScoreDimension record;
    record.label = r.required<QString>(QStringLiteral("k"));
    record.value = r.required<qint64>(QStringLiteral("v"));
    record.color = r.required<QString>(QStringLiteral("c"));
    return record;
}

QJsonObject ScoreDimension::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("k"), label)
        .set(QStringLiteral("v"), value)
        .set(QStringLiteral("c"), color)
        .object();
}

} // namespace tavrin
