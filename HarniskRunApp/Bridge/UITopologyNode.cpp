#include "HarniskRunApp/Bridge/UITopologyNode.h"

#include "HarniskRunApp/Bridge/TopologyJson.h"

namespace tavrin {

QJsonObject UITopologyNode::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("id"), id)
        .set(QStringLiteral("kind"), kind)
        .set(QStringLiteral("route"), route)
        .set(QStringLiteral("screen_id"), screenID)
        .set(QStringLiteral("parent_node_id"), parentNodeID)
        .set(QStringLiteral("role"), role)
        .set(QStringLiteral("accessibility_id"), accessibilityID)
        .set(QStringLiteral("label"), label)
        .set(QStringLiteral("visible"), visible)
        .set(QStringLiteral("enabled"), enabled)
        .set(QStringLiteral("interactable"), interactable)
        .set(QStringLiteral("capabilities"), capabilities)
        .set(QStringLiteral("state_fingerprint"), stateFingerprint)
        .set(QStringLiteral("metadata"), topologyJson::map(metadata))
        .object();
}

UITopologyNode UITopologyNode::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    UITopologyNode node;
    node.id = reader.required<QString>(QStringLiteral("id"));
    node.kind = reader.required<QString>(QStringLiteral("kind"));
    node.route = reader.optional<QString>(QStringLiteral("route"));
    node.screenID = reader.optional<QString>(QStringLiteral("screen_id"));
    node.parentNodeID = reader.optional<QString>(QStringLiteral("parent_node_id"));
    node.role = reader.required<QString>(QStringLiteral("role"));
    node.accessibilityID = reader.optional<QString>(QStringLiteral("accessibility_id"));
    node.label = reader.optional<QString>(QStringLiteral("label"));
    node.visible = reader.required<bool>(QStringLiteral("visible"));
    node.enabled = reader.required<bool>(QStringLiteral("enabled"));
    node.interactable = reader.required<bool>(QStringLiteral("interactable"));
    node.capabilities = reader.required<std::vector<QString>>(QStringLiteral("capabilities"));
    node.stateFingerprint = reader.optional<QString>(QStringLiteral("state_fingerprint"));
    node.metadata = topologyJson::requiredMap(reader, QStringLiteral("metadata"));
    return node;
}

} // namespace tavrin
