/*
 * Converts one transition of the graph, with its action and conditions, to and from JSON through a
 * field table that serves both directions.
 */
#include "HarniskRunApp/Bridge/UITopologyEdge.h"

#include "common/JsonFields.h"

namespace tavrin {

namespace {

// The two ends are id texts and not nodes, so an edge can be read without its nodes at hand. The
// keys inside action and the conditions belong to those types' own tables.
constexpr auto uITopologyEdgeFields = json::fields<UITopologyEdge>(
    json::field(u"id", &UITopologyEdge::id), json::field(u"from_node_id", &UITopologyEdge::fromNodeID),
    json::field(u"to_node_id", &UITopologyEdge::toNodeID), json::field(u"action", &UITopologyEdge::action),
    json::field(u"to_route", &UITopologyEdge::toRoute),
    json::field(u"supported_devices", &UITopologyEdge::supportedDevices),
    json::field(u"preconditions", &UITopologyEdge::preconditions),
    json::field(u"postconditions", &UITopologyEdge::postconditions),
    json::field(u"criticality", &UITopologyEdge::criticality), json::field(u"metadata", &UITopologyEdge::metadata));

} // namespace

QJsonObject UITopologyEdge::toJson() const
{
    return uITopologyEdgeFields.write(*this);
}

UITopologyEdge UITopologyEdge::fromJson(const QJsonValue& value)
{
    return uITopologyEdgeFields.read(value);
}

} // namespace tavrin
