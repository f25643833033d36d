#include "HarniskRunApp/GraphSync/GraphSyncDigest.h"

#include "HarniskRunApp/GraphSync/GraphSyncText.h"

#include <QCryptographicHash>

#include <algorithm>
#include <numeric>

namespace tavrin::runapp {

std::vector<size_t> GraphSyncDigest::stateRowOrder(const std::vector<GraphSyncStateRow>& rows)
{
    struct Key {
        QByteArray table;
        QByteArray row;
    };
    std::vector<Key> keys;
    keys.reserve(rows.size());
    for (const GraphSyncStateRow& row : rows)
        keys.push_back({graphsync::orderKey(row.tableName), graphsync::orderKey(row.rowKey)});
    std::vector<size_t> order(rows.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t left, size_t right) {
        const int table = keys[left].table.compare(keys[right].table);
        return table != 0 ? table < 0 : keys[left].row < keys[right].row;
    });
    return order;
}

GraphSyncStateDigest GraphSyncDigest::compute(const std::vector<GraphSyncStateRow>& rows)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QMap<QString, qint64> tableCounts;
    const char unitSeparator = '\x1F';
    const char lineFeed = '\n';
    for (const size_t index : stateRowOrder(rows)) {
        const GraphSyncStateRow& row = rows[index];
        ++tableCounts[row.tableName];
        hash.addData(row.tableName.toUtf8());
        hash.addData(QByteArrayView(&unitSeparator, 1));
        hash.addData(row.rowKey.toUtf8());
        hash.addData(QByteArrayView(&unitSeparator, 1));
        hash.addData(row.payloadJson.toUtf8());
        hash.addData(QByteArrayView(&lineFeed, 1));
    }
    return {QString::fromLatin1(hash.result().toHex()), qint64(rows.size()), tableCounts};
}

GraphSyncStatus GraphSyncDigest::inferStatus(qint64 localSeq, const std::optional<QString>& localDigest,
                                             qint64 remoteSeq, const QString& remoteDigest)
{
    if (!localDigest || localDigest->isEmpty())
        return GraphSyncStatus::unknown;
    if (localSeq == remoteSeq && graphsync::orderKey(*localDigest) == graphsync::orderKey(remoteDigest))
        return GraphSyncStatus::inSync;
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

QString GraphSyncDigest::sha256Hex(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace tavrin::runapp
