#include "HarniskRunApp/Bridge/UITopologyEdge.h"

#include "HarniskRunApp/Bridge/TopologyJson.h"

namespace tavrin {

QJsonObject UITopologyEdge::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("id"), id)
        .set(QStringLiteral("from_node_id"), fromNodeID)
        .set(QStringLiteral("to_node_id"), toNodeID)
        .set(QStringLiteral("action"), action)
        .set(QStringLiteral("to_route"), toRoute)
        .set(QStringLiteral("supported_devices"), supportedDevices)
        .set(QStringLiteral("preconditions"), preconditions)
        .set(QStringLiteral("postconditions"), postconditions)
        .set(QStringLiteral("criticality"), criticality)
        .set(QStringLiteral("metadata"), topologyJson::map(metadata))
        .object();
}

UITopologyEdge UITopologyEdge::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    UITopologyEdge edge;
    edge.id = reader.required<QString>(QStringLiteral("id"));
    edge.fromNodeID = reader.required<QString>(QStringLiteral("from_node_id"));
    edge.toNodeID = reader.required<QString>(QStringLiteral("to_node_id"));
    edge.action = reader.required<UITopologyAction>(QStringLiteral("action"));
    edge.toRoute = reader.optional<QString>(QStringLiteral("to_route"));
    edge.supportedDevices = reader.required<std::vector<QString>>(QStringLiteral("supported_devices"));
    edge.preconditions = reader.required<std::vector<UITopologyCondition>>(QStringLiteral("preconditions"));
    edge.postconditions = reader.required<std::vector<UITopologyCondition>>(QStringLiteral("postconditions"));
    edge.criticality = reader.optional<QString>(QStringLiteral("criticality"));
    edge.metadata = topologyJson::requiredMap(reader, QStringLiteral("metadata"));
    return edge;
}

} // namespace tavrin
