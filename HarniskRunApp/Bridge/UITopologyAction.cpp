#include "HarniskRunApp/Bridge/UITopologyAction.h"

#include "HarniskRunApp/Bridge/TopologyJson.h"

namespace tavrin {

QJsonObject UITopologyAction::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("type"), type)
        .set(QStringLiteral("payload"), topologyJson::map(payload))
        .object();
}

UITopologyAction UITopologyAction::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    return {reader.required<QString>(QStringLiteral("type")),
            topologyJson::requiredMap(reader, QStringLiteral("payload"))};
}

} // namespace tavrin
