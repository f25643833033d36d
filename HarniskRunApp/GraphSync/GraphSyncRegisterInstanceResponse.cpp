/*
 * Reads and writes the registration answer through one table of keys and members.
 */
#include "HarniskRunApp/GraphSync/GraphSyncRegisterInstanceResponse.h"

#include "common/JsonFields.h"

namespace tavrin::runapp {

namespace {

// The instance is nested under its own key, beside reused, so its fields do not mix with those of
// the answer. Both directions use these two entries.
constexpr auto registerInstanceResponseFields = json::fields<GraphSyncRegisterInstanceResponse>(
    json::field(u"instance", &GraphSyncRegisterInstanceResponse::instance),
    json::field(u"reused", &GraphSyncRegisterInstanceResponse::reused));

} // namespace

GraphSyncRegisterInstanceResponse GraphSyncRegisterInstanceResponse::fromJson(const QJsonValue& value)
{
    return registerInstanceResponseFields.read(value);
}

QJsonObject GraphSyncRegisterInstanceResponse::toJson() const
{
    return registerInstanceResponseFields.write(*this);
}

} // namespace tavrin::runapp
