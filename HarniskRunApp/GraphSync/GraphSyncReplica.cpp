/*
 * Keeps rows in a map sorted by the UTF-8 of their names' NFC forms. Starting rows and upserts
 * both end in one insert-or-replace, and pulled changes are routed to an upsert or a delete. UTF-8
 * byte order is scalar order, so a plain walk of the map already yields state row order for the
 * listing and the digest.
 */
#include "HarniskRunApp/GraphSync/GraphSyncReplica.h"

#include "HarniskRunApp/GraphSync/GraphSyncDigest.h"
#include "HarniskRunApp/GraphSync/GraphSyncText.h"

#include <algorithm>

namespace tavrin::runapp {

GraphSyncReplica::GraphSyncReplica(const std::vector<GraphSyncStateRow>& rows)
{
    for (const GraphSyncStateRow& row : rows)
        set(row.tableName, row.rowKey, row.payloadJson);
}

GraphSyncReplica::Key GraphSyncReplica::keyOf(const QString& tableName, const QString& rowKey)
{
    return {graphsync::orderKey(tableName), graphsync::orderKey(rowKey)};
}

void GraphSyncReplica::set(const QString& tableName, const QString& rowKey, QString payloadJson)
{
    // A later row with an equal key replaces the whole entry, spelling included: "é" as one unit
    // set after "e" plus U+0301 leaves one row, spelled with one unit.
    m_rows.insert_or_assign(keyOf(tableName, rowKey), GraphSyncStateRow{tableName, rowKey, std::move(payloadJson)});
}

void GraphSyncReplica::apply(const std::vector<GraphSyncPulledChange>& changes, bool sortBySequence)
{
    if (!sortBySequence) {
        for (const GraphSyncPulledChange& change : changes)
            apply(change);
        return;
    }
    // Pointers are sorted, so the caller's list keeps its order and no payload is copied.
    std::vector<const GraphSyncPulledChange*> ordered;
    ordered.reserve(changes.size());
    for (const GraphSyncPulledChange& change : changes)
        ordered.push_back(&change);
    // Seqs 3, 1, 3 apply as 1, first 3, second 3, so the later of two equal seqs wins on a shared
    // row.
    std::stable_sort(
        ordered.begin(), ordered.end(),
        [](const GraphSyncPulledChange* left, const GraphSyncPulledChange* right) { return left->seq < right->seq; });
    for (const GraphSyncPulledChange* change : ordered)
        apply(*change);
}

void GraphSyncReplica::apply(const GraphSyncPulledChange& change)
{
    // The operation is tested first, so a payload sent with a delete is ignored.
    if (change.operation == GraphSyncOperation::remove)
        deleteRow(change.tableName, change.rowKey);
    else if (change.payload)
        upsertRow(change.tableName, change.rowKey, *change.payload);
}

void GraphSyncReplica::upsertRow(const QString& tableName, const QString& rowKey, const GraphSyncJsonValue& payload)
{
    set(tableName, rowKey, QString::fromUtf8(payload.canonicalJsonString()));
}

void GraphSyncReplica::deleteRow(const QString& tableName, const QString& rowKey)
{
    m_rows.erase(keyOf(tableName, rowKey));
}

std::vector<GraphSyncStateRow> GraphSyncReplica::stateRows() const
{
    std::vector<GraphSyncStateRow> rows;
    rows.reserve(m_rows.size());
    for (const auto& [key, row] : m_rows)
        rows.push_back(row);
    return rows;
}

GraphSyncStateDigest GraphSyncReplica::stateDigest() const
{
    return GraphSyncDigest::compute(stateRows());
}

std::optional<QString> GraphSyncReplica::payloadJson(const QString& tableName, const QString& rowKey) const
{
    const auto found = m_rows.find(keyOf(tableName, rowKey));
    if (found == m_rows.end())
        return std::nullopt;
    // A row with an empty payload gives an empty text; only a missing row gives no value.
    return found->second.payloadJson;
}

} // namespace tavrin::runapp
