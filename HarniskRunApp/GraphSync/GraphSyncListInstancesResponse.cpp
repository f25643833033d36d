/*
 * Reads and writes the instance listing through one table of keys and members.
 */
#include "HarniskRunApp/GraphSync/GraphSyncListInstancesResponse.h"

#include "common/JsonFields.h"

namespace tavrin::runapp {

namespace {

// Reading and writing share these entries, so a key changed here changes in both directions. The
// elements of instances are GraphSyncInstance records, whose own keys are listed with that type.
constexpr auto listInstancesResponseFields = json::fields<GraphSyncListInstancesResponse>(
    json::field(u"projectId", &GraphSyncListInstancesResponse::projectId),
    json::field(u"latestSeq", &GraphSyncListInstancesResponse::latestSeq),
    json::field(u"instances", &GraphSyncListInstancesResponse::instances));

} // namespace

GraphSyncListInstancesResponse GraphSyncListInstancesResponse::fromJson(const QJsonValue& value)
{
    return listInstancesResponseFields.read(value);
}

QJsonObject GraphSyncListInstancesResponse::toJson() const
{
    return listInstancesResponseFields.write(*this);
}

} // namespace tavrin::runapp
