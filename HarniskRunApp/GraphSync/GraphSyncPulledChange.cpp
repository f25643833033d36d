/*
 * Reads and writes one pulled change through a single table of keys and members.
 */
#include "HarniskRunApp/GraphSync/GraphSyncPulledChange.h"

#include "common/JsonFields.h"

namespace tavrin::runapp {

namespace {

// A number inside payload is held as a double, while seq and clientSeq are qint64 and keep
// integers beyond 2^53 exact. For operation, the enumerator remove has the text "delete", so the
// enumerator's name is not what appears in the JSON.
constexpr auto pulledChangeFields = json::fields<GraphSyncPulledChange>(
    json::field(u"seq", &GraphSyncPulledChange::seq), json::field(u"projectId", &GraphSyncPulledChange::projectId),
    json::field(u"instanceId", &GraphSyncPulledChange::instanceId),
    json::field(u"clientSeq", &GraphSyncPulledChange::clientSeq),
    json::field(u"tableName", &GraphSyncPulledChange::tableName),
    json::field(u"rowKey", &GraphSyncPulledChange::rowKey),
    json::field(u"operation", &GraphSyncPulledChange::operation),
    json::field(u"payload", &GraphSyncPulledChange::payload),
    json::field(u"changedAt", &GraphSyncPulledChange::changedAt),
    json::field(u"receivedAt", &GraphSyncPulledChange::receivedAt));

} // namespace

GraphSyncPulledChange GraphSyncPulledChange::fromJson(const QJsonValue& value)
{
    return pulledChangeFields.read(value);
}

QJsonObject GraphSyncPulledChange::toJson() const
{
    return pulledChangeFields.write(*this);
}

} // namespace tavrin::runapp
