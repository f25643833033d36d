/*
 * Maps a whole compare answer from and to JSON with one table, in which the two compared sides
 * appear as nested values.
 */
#include "HarniskRunApp/GraphSync/GraphSyncCompareResponse.h"

#include "common/JsonFields.h"

namespace tavrin::runapp {

namespace {

// The status and action come from the document and are not derived here from local and remote,
// whose own keys are listed in the tables of their types.
constexpr auto compareResponseFields = json::fields<GraphSyncCompareResponse>(
    json::field(u"tenantId", &GraphSyncCompareResponse::tenantId),
    json::field(u"projectId", &GraphSyncCompareResponse::projectId),
    json::field(u"instanceId", &GraphSyncCompareResponse::instanceId),
    json::field(u"status", &GraphSyncCompareResponse::status),
    json::field(u"action", &GraphSyncCompareResponse::action), json::field(u"local", &GraphSyncCompareResponse::local),
    json::field(u"remote", &GraphSyncCompareResponse::remote));

} // namespace

GraphSyncCompareResponse GraphSyncCompareResponse::fromJson(const QJsonValue& value)
{
    return compareResponseFields.read(value);
}

QJsonObject GraphSyncCompareResponse::toJson() const
{
    return compareResponseFields.write(*this);
}

} // namespace tavrin::runapp
