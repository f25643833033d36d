/*
 * Converts the local side of a comparison from and to JSON, both directions going through one
 * constant field table.
 */
#include "HarniskRunApp/GraphSync/GraphSyncCompareLocalState.h"

#include "common/JsonFields.h"

namespace tavrin::runapp {

namespace {

// Renaming a key here changes what is read and what is written together, so the two cannot drift
// apart.
constexpr auto compareLocalStateFields = json::fields<GraphSyncCompareLocalState>(
    json::field(u"seq", &GraphSyncCompareLocalState::seq),
    json::field(u"version", &GraphSyncCompareLocalState::version),
    json::field(u"digest", &GraphSyncCompareLocalState::digest));

} // namespace

GraphSyncCompareLocalState GraphSyncCompareLocalState::fromJson(const QJsonValue& value)
{
    return compareLocalStateFields.read(value);
}

QJsonObject GraphSyncCompareLocalState::toJson() const
{
    return compareLocalStateFields.write(*this);
}

} // namespace tavrin::runapp
