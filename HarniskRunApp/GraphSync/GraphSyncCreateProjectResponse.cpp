/*
 * Decodes and encodes the answer to a project's creation, using the same field table for both.
 */
#include "HarniskRunApp/GraphSync/GraphSyncCreateProjectResponse.h"

#include "common/JsonFields.h"

namespace tavrin::runapp {

namespace {

constexpr auto createProjectResponseFields = json::fields<GraphSyncCreateProjectResponse>(
    json::field(u"project", &GraphSyncCreateProjectResponse::project),
    json::field(u"token", &GraphSyncCreateProjectResponse::token),
    json::field(u"note", &GraphSyncCreateProjectResponse::note));

} // namespace

GraphSyncCreateProjectResponse GraphSyncCreateProjectResponse::fromJson(const QJsonValue& value)
{
    return createProjectResponseFields.read(value);
}

// The result includes the project token as plain text, so it needs the same care as the token
// itself wherever it goes.
QJsonObject GraphSyncCreateProjectResponse::toJson() const
{
    return createProjectResponseFields.write(*this);
}

} // namespace tavrin::runapp
