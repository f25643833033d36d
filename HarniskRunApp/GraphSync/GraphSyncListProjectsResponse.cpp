/*
 * Reads and writes the project listing through a table with a single entry.
 */
#include "HarniskRunApp/GraphSync/GraphSyncListProjectsResponse.h"

#include "common/JsonFields.h"

namespace tavrin::runapp {

namespace {

// The list sits under the key "projects" in an object; the top level is not a bare array.
constexpr auto listProjectsResponseFields = json::fields<GraphSyncListProjectsResponse>(
    json::field(u"projects", &GraphSyncListProjectsResponse::projects));

} // namespace

GraphSyncListProjectsResponse GraphSyncListProjectsResponse::fromJson(const QJsonValue& value)
{
    return listProjectsResponseFields.read(value);
}

QJsonObject GraphSyncListProjectsResponse::toJson() const
{
    return listProjectsResponseFields.write(*this);
}

} // namespace tavrin::runapp
