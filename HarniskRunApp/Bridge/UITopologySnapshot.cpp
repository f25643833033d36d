/*
 * Converts the whole graph to and from JSON; its table joins the lists of nodes, edges and
 * annotations with the identity of the application, and serves both directions.
 */
#include "HarniskRunApp/Bridge/UITopologySnapshot.h"

#include "common/JsonFields.h"

namespace tavrin {

namespace {

// generated_at_utc is the one entry that names its codec. As the time is written to the whole
// second, one with a fraction does not compare equal after being written and read back.
constexpr auto uITopologySnapshotFields = json::fields<UITopologySnapshot>(
    json::field(u"schema_version", &UITopologySnapshot::schemaVersion),
    json::field(u"app_id", &UITopologySnapshot::appID), json::field(u"build_id", &UITopologySnapshot::buildID),
    json::field(u"session_id", &UITopologySnapshot::sessionID),
    json::field(u"generated_at_utc", &UITopologySnapshot::generatedAtUTC, json::codec::isoDate),
    json::field(u"entry_routes", &UITopologySnapshot::entryRoutes), json::field(u"nodes", &UITopologySnapshot::nodes),
    json::field(u"edges", &UITopologySnapshot::edges), json::field(u"annotations", &UITopologySnapshot::annotations),
    json::field(u"coverage", &UITopologySnapshot::coverage), json::field(u"metadata", &UITopologySnapshot::metadata));

} // namespace

QJsonObject UITopologySnapshot::toJson() const
{
    return uITopologySnapshotFields.write(*this);
}

UITopologySnapshot UITopologySnapshot::fromJson(const QJsonValue& value)
{
    return uITopologySnapshotFields.read(value);
}

} // namespace tavrin
