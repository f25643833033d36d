/*
 * Reads and writes the acknowledgement answer through one table of keys and members, so both
 * directions use the same names.
 */
#include "HarniskRunApp/GraphSync/GraphSyncAckResponse.h"

#include "common/JsonFields.h"

namespace tavrin::runapp {

namespace {

// The C++ type of each member decides how its value is converted; tenantId and nextVersion are the
// two that may be absent.
constexpr auto ackResponseFields = json::fields<GraphSyncAckResponse>(
    json::field(u"tenantId", &GraphSyncAckResponse::tenantId),
    json::field(u"projectId", &GraphSyncAckResponse::projectId),
    json::field(u"instanceId", &GraphSyncAckResponse::instanceId),
    json::field(u"ackSeq", &GraphSyncAckResponse::ackSeq),
    json::field(u"nextVersion", &GraphSyncAckResponse::nextVersion));

} // namespace

GraphSyncAckResponse GraphSyncAckResponse::fromJson(const QJsonValue& value)
{
    return ackResponseFields.read(value);
}

QJsonObject GraphSyncAckResponse::toJson() const
{
    return ackResponseFields.write(*this);
}

} // namespace tavrin::runapp
