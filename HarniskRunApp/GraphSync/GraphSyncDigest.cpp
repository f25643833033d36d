/*
 * Reduces a set of rows to one hash with counts, and two positions with their digests to a next
 * step. compute hashes along the positions from stateRowOrder without moving the rows, and the
 * status from inferStatus is what action takes.
 */
#include "HarniskRunApp/GraphSync/GraphSyncDigest.h"

#include "HarniskRunApp/GraphSync/GraphSyncRowOrder.h"
#include "HarniskRunApp/GraphSync/GraphSyncText.h"

#include "common/Sha256.h"

#include <QMap>

namespace tavrin::runapp {

std::vector<size_t> GraphSyncDigest::stateRowOrder(const std::vector<GraphSyncStateRow>& rows)
{
    return GraphSyncRowOrder(rows).takePositions();
}

GraphSyncStateDigest GraphSyncDigest::compute(const std::vector<GraphSyncStateRow>& rows)
{
    Sha256 hash;
    QMap<QString, qint64> tableCounts;
    for (const size_t index : stateRowOrder(rows)) {
        const GraphSyncStateRow& row = rows[index];
        // Counted by the name as stored, so two spellings with the same NFC form get separate
        // counts.
        ++tableCounts[row.tableName];
        hash.addUtf8(row.tableName);
        // The separator keeps table "ab" with key "c" apart from table "a" with key "bc".
        hash.addData("\x1F");
        hash.addUtf8(row.rowKey);
        hash.addData("\x1F");
        hash.addUtf8(row.payloadJson);
        hash.addData("\n");
    }
    return {hash.hexResult(), qint64(rows.size()), tableCounts};
}

GraphSyncStatus GraphSyncDigest::inferStatus(qint64 localSeq, const std::optional<QString>& localDigest,
                                             qint64 remoteSeq, const QString& remoteDigest)
{
    if (!localDigest || localDigest->isEmpty())
        return GraphSyncStatus::unknown;
    if (localSeq == remoteSeq && graphsync::orderKey(*localDigest) == graphsync::orderKey(remoteDigest))
        return GraphSyncStatus::inSync;
    // Differing positions decide before digests do: local 7 against remote 9 is behind even with
    // equal digests. Diverged therefore means equal positions with different digests.
    if (localSeq < remoteSeq)
        return GraphSyncStatus::behind;
    if (localSeq > remoteSeq)
        return GraphSyncStatus::ahead;
    return GraphSyncStatus::diverged;
}

GraphSyncAction GraphSyncDigest::action(GraphSyncStatus status)
{
    switch (status) {
    case GraphSyncStatus::inSync:
        return GraphSyncAction::noop;
    case GraphSyncStatus::behind:
    case GraphSyncStatus::unknown:
        return GraphSyncAction::pull;
    case GraphSyncStatus::diverged:
        return GraphSyncAction::fullResync;
    case GraphSyncStatus::ahead:
        return GraphSyncAction::hold;
    }
    return GraphSyncAction::pull;
}

} // namespace tavrin::runapp
