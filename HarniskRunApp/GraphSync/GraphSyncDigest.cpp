#include "HarniskRunApp/GraphSync/GraphSyncDigest.h"

#include "HarniskRunApp/GraphSync/GraphSyncText.h"

#include <QCryptographicHash>
#include <QHash>
#include <QStringEncoder>

#include <algorithm>
#include <numeric>

namespace tavrin::runapp {

std::vector<size_t> GraphSyncDigest::stateRowOrder(const std::vector<GraphSyncStateRow>& rows)
{
    // The tables are few and every row names one: ranked once, a comparison of two rows mostly
    // compares two numbers and their keys, not their tables' names again.
    QHash<QString, int> tableRanks;
    std::vector<QString> tables;
    struct Key {
        int table;
        QString row;
    };
    std::vector<Key> keys;
    keys.reserve(rows.size());
    for (const GraphSyncStateRow& row : rows) {
        const QString table = graphsync::nfc(row.tableName);
        auto known = tableRanks.constFind(table);
        if (known == tableRanks.constEnd()) {
            known = tableRanks.insert(table, int(tables.size()));
            tables.push_back(table);
        }
        keys.push_back({known.value(), graphsync::nfc(row.rowKey)});
    }
    std::vector<int> rankOf(tables.size());
    std::iota(rankOf.begin(), rankOf.end(), 0);
    std::sort(rankOf.begin(), rankOf.end(), [&](int left, int right) {
        return graphsync::compareScalars(tables[size_t(left)], tables[size_t(right)]) < 0;
    });
    std::vector<int> rank(tables.size());
    for (size_t place = 0; place < rankOf.size(); ++place)
        rank[size_t(rankOf[place])] = int(place);
    for (Key& key : keys)
        key.table = rank[size_t(key.table)];
    std::vector<size_t> order(rows.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t left, size_t right) {
        const Key& a = keys[left];
        const Key& b = keys[right];
        return a.table != b.table ? a.table < b.table : graphsync::compareScalars(a.row, b.row) < 0;
    });
    return order;
}

GraphSyncStateDigest GraphSyncDigest::compute(const std::vector<GraphSyncStateRow>& rows)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QMap<QString, qint64> tableCounts;
    // One buffer for every text's UTF-8, so that no row costs an allocation.
    QStringEncoder utf8(QStringEncoder::Utf8);
    std::vector<char> buffer;
    auto feed = [&](const QString& text, char end) {
        buffer.resize(size_t(utf8.requiredSpace(text.size())) + 1);
        char* written = utf8.appendToBuffer(buffer.data(), text);
        *written++ = end;
        hash.addData(QByteArrayView(buffer.data(), written - buffer.data()));
    };
    for (const size_t index : stateRowOrder(rows)) {
        const GraphSyncStateRow& row = rows[index];
        ++tableCounts[row.tableName];
        feed(row.tableName, '\x1F');
        feed(row.rowKey, '\x1F');
        feed(row.payloadJson, '\n');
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
