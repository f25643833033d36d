#include "HarniskRunApp/Bridge/UITopologyExploreRequest.h"

#include "common/Json.h"

namespace tavrin {

QJsonObject UITopologyExploreRequest::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("max_actions"), maxActions)
        .set(QStringLiteral("allow_actions"), allowActions)
        .set(QStringLiteral("deny_actions"), denyActions)
        .set(QStringLiteral("target_routes"), targetRoutes)
        .object();
}

UITopologyExploreRequest UITopologyExploreRequest::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    return {reader.optional<qint64>(QStringLiteral("max_actions")),
            reader.required<std::vector<QString>>(QStringLiteral("allow_actions")),
            reader.required<std::vector<QString>>(QStringLiteral("deny_actions")),
            reader.required<std::vector<QString>>(QStringLiteral("target_routes"))};
}

} // namespace tavrin
