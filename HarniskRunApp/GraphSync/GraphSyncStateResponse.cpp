/*
 * Maps the service's state answer to and from JSON through a single field table, so reading and
 * writing use the same keys.
 */
#include "HarniskRunApp/GraphSync/GraphSyncStateResponse.h"

#include "common/JsonFields.h"

namespace tavrin::runapp {

namespace {

// The digest goes under "stateDigest" here but under "digest" in GraphSyncStateDigest, so the two
// JSON forms are not interchangeable. It, the two counts, tenantId and latestVersion are optional
// members that a caller must test before use.
constexpr auto stateResponseFields = json::fields<GraphSyncStateResponse>(
    json::field(u"tenantId", &GraphSyncStateResponse::tenantId),
    json::field(u"projectId", &GraphSyncStateResponse::projectId),
    json::field(u"instanceId", &GraphSyncStateResponse::instanceId),
    json::field(u"latestSeq", &GraphSyncStateResponse::latestSeq),
    json::field(u"latestVersion", &GraphSyncStateResponse::latestVersion),
    json::field(u"ackSeq", &GraphSyncStateResponse::ackSeq), json::field(u"backlog", &GraphSyncStateResponse::backlog),
    json::field(u"stateDigest", &GraphSyncStateResponse::stateDigest),
    json::field(u"objectCount", &GraphSyncStateResponse::objectCount),
    json::field(u"tableCounts", &GraphSyncStateResponse::tableCounts));

} // namespace

GraphSyncStateResponse GraphSyncStateResponse::fromJson(const QJsonValue& value)
{
    return stateResponseFields.read(value);
}

QJsonObject GraphSyncStateResponse::toJson() const
{
    return stateResponseFields.write(*this);
}

} // namespace tavrin::runapp
