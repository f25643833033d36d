#include "HarniskRunApp/Bridge/UITopologyExploreActionResult.h"

#include "common/Json.h"

namespace tavrin {

QJsonObject UITopologyExploreActionResult::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("action_id"), actionID)
        .set(QStringLiteral("action_type"), actionType)
        .set(QStringLiteral("route"), route)
        .set(QStringLiteral("success"), success)
        .set(QStringLiteral("message"), message)
        .set(QStringLiteral("latency_ms"), latencyMS)
        .object();
}

UITopologyExploreActionResult UITopologyExploreActionResult::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    return {
        reader.required<QString>(QStringLiteral("action_id")), reader.required<QString>(QStringLiteral("action_type")),
        reader.optional<QString>(QStringLiteral("route")),     reader.required<bool>(QStringLiteral("success")),
        reader.required<QString>(QStringLiteral("message")),   reader.required<qint64>(QStringLiteral("latency_ms"))};
}

} // namespace tavrin
