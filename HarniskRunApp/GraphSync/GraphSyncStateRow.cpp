/*
 * Gives a state row its JSON form, equality and hash, the first two through one field table.
 */
#include "HarniskRunApp/GraphSync/GraphSyncStateRow.h"

#include "common/JsonFields.h"

namespace tavrin::runapp {

namespace {

constexpr auto stateRowFields = json::fields<GraphSyncStateRow>(
    json::field(u"tableName", &GraphSyncStateRow::tableName), json::field(u"rowKey", &GraphSyncStateRow::rowKey),
    json::field(u"payloadJson", &GraphSyncStateRow::payloadJson));

} // namespace

GraphSyncStateRow GraphSyncStateRow::fromJson(const QJsonValue& value)
{
    return stateRowFields.read(value);
}

QJsonObject GraphSyncStateRow::toJson() const
{
    return stateRowFields.write(*this);
}

bool operator==(const GraphSyncStateRow& left, const GraphSyncStateRow& right)
{
    return stateRowFields.equal(left, right);
}

size_t qHash(const GraphSyncStateRow& row, size_t seed)
{
    // Must cover no member that equality skips, or equal rows could hash apart. The payload counts
    // as text: {"a":1} and {"a": 1} are different rows.
    return qHashMulti(seed, row.tableName, row.rowKey, row.payloadJson);
}

} // namespace tavrin::runapp
