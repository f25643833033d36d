/*
 * Reads and writes the service's side of a comparison through a single field table that holds no
 * state of its own.
 */
#include "HarniskRunApp/GraphSync/GraphSyncCompareRemoteState.h"

#include "common/JsonFields.h"

namespace tavrin::runapp {

namespace {

// The digest is a plain string here, while the local side's is optional; tableCounts is a QMap, so
// its entries are kept ordered by key.
constexpr auto compareRemoteStateFields = json::fields<GraphSyncCompareRemoteState>(
    json::field(u"seq", &GraphSyncCompareRemoteState::seq),
    json::field(u"version", &GraphSyncCompareRemoteState::version),
    json::field(u"digest", &GraphSyncCompareRemoteState::digest),
    json::field(u"objectCount", &GraphSyncCompareRemoteState::objectCount),
    json::field(u"tableCounts", &GraphSyncCompareRemoteState::tableCounts));

} // namespace

GraphSyncCompareRemoteState GraphSyncCompareRemoteState::fromJson(const QJsonValue& value)
{
    return compareRemoteStateFields.read(value);
}

QJsonObject GraphSyncCompareRemoteState::toJson() const
{
    return compareRemoteStateFields.write(*this);
}

} // namespace tavrin::runapp
