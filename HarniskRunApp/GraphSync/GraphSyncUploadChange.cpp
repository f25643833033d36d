/*
 * Reads and writes one uploaded row change through a single field table, which fixes the JSON keys
 * for both directions.
 */
#include "HarniskRunApp/GraphSync/GraphSyncUploadChange.h"

#include "common/JsonFields.h"

namespace tavrin::runapp {

namespace {

// The table name, row key and operation are plain members, while clientSeq, payload and changedAt
// may hold no value.
constexpr auto uploadChangeFields = json::fields<GraphSyncUploadChange>(
    json::field(u"clientSeq", &GraphSyncUploadChange::clientSeq),
    json::field(u"tableName", &GraphSyncUploadChange::tableName),
    json::field(u"rowKey", &GraphSyncUploadChange::rowKey),
    json::field(u"operation", &GraphSyncUploadChange::operation),
    json::field(u"payload", &GraphSyncUploadChange::payload),
    json::field(u"changedAt", &GraphSyncUploadChange::changedAt));

} // namespace

GraphSyncUploadChange GraphSyncUploadChange::fromJson(const QJsonValue& value)
{
    return uploadChangeFields.read(value);
}

QJsonObject GraphSyncUploadChange::toJson() const
{
    return uploadChangeFields.write(*this);
}

} // namespace tavrin::runapp
