/*
 * Converts one node of the graph to and from JSON, with a single field table used for reading and
 * writing alike.
 */
#include "HarniskRunApp/Bridge/UITopologyNode.h"

#include "common/JsonFields.h"

namespace tavrin {

namespace {

// A node names its parent by id and does not contain its children: the snapshot keeps nodes in one
// flat list, and the tree is rebuilt by following parent_node_id. The visible, enabled and
// interactable flags are separate values, and none is derived from another here.
constexpr auto uITopologyNodeFields = json::fields<UITopologyNode>(
    json::field(u"id", &UITopologyNode::id), json::field(u"kind", &UITopologyNode::kind),
    json::field(u"route", &UITopologyNode::route), json::field(u"screen_id", &UITopologyNode::screenID),
    json::field(u"parent_node_id", &UITopologyNode::parentNodeID), json::field(u"role", &UITopologyNode::role),
    json::field(u"accessibility_id", &UITopologyNode::accessibilityID), json::field(u"label", &UITopologyNode::label),
    json::field(u"visible", &UITopologyNode::visible), json::field(u"enabled", &UITopologyNode::enabled),
    json::field(u"interactable", &UITopologyNode::interactable),
    json::field(u"capabilities", &UITopologyNode::capabilities),
    json::field(u"state_fingerprint", &UITopologyNode::stateFingerprint),
    json::field(u"metadata", &UITopologyNode::metadata));

} // namespace

QJsonObject UITopologyNode::toJson() const
{
    return uITopologyNodeFields.write(*this);
}

UITopologyNode UITopologyNode::fromJson(const QJsonValue& value)
{
    return uITopologyNodeFields.read(value);
}

} // namespace tavrin
