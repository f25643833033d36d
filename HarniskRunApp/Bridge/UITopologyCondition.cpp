#include "HarniskRunApp/Bridge/UITopologyCondition.h"

#include "common/Json.h"

namespace tavrin {

QJsonObject UITopologyCondition::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("key"), key)
        .set(QStringLiteral("operator"), conditionOperator)
        .set(QStringLiteral("value"), value)
        .object();
}

UITopologyCondition UITopologyCondition::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    return {reader.required<QString>(QStringLiteral("key")), reader.required<QString>(QStringLiteral("operator")),
            reader.required<QString>(QStringLiteral("value"))};
}

} // namespace tavrin
