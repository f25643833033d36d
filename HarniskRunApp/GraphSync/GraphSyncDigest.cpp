#include "HarniskRunApp/GraphSync/GraphSyncDigest.h"

#include "HarniskRunApp/GraphSync/GraphSyncText.h"

#include "common/Sha256.h"

#include <QHash>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <numeric>
#include <tuple>

namespace tavrin::runapp {

namespace {

// The first eight UTF-16 units of a text as two numbers that compare as its scalars do, the
// missing ones 0. Most keys differ there, so a sort seldom reads the texts themselves, which lie
// scattered in memory. Equal prefixes say nothing (a shorter text and one with U+0000 after it).
struct KeyPrefix {
    std::uint64_t first = 0;
    std::uint64_t second = 0;

    explicit KeyPrefix(QStringView text)
    {
        for (qsizetype i = 0; i < 8; ++i) {
            std::uint64_t& word = i < 4 ? first : second;
            word = word << 16 | (i < text.size() ? scalarOrderUnit(text[i].unicode()) : 0);
        }
    }

    // Surrogates, which start the scalars above U+FFFF, moved above U+E000 to U+FFFF.
    static std::uint64_t scalarOrderUnit(char16_t unit)
    {
        if (unit >= 0xE000)
            return unit - 0x800u;
        return unit >= 0xD800 ? unit + 0x2000u : unit;
    }
};

bool inStateRowOrder(const std::vector<GraphSyncStateRow>& rows)
{
    for (size_t index = 1; index < rows.size(); ++index) {
        const GraphSyncStateRow& before = rows[index - 1];
        const GraphSyncStateRow& row = rows[index];
        if (graphsync::compareRows(before.tableName, before.rowKey, row.tableName, row.rowKey) > 0)
            return false;
    }
    return true;
}

} // namespace

std::vector<size_t> GraphSyncDigest::stateRowOrder(const std::vector<GraphSyncStateRow>& rows)
{
    std::vector<size_t> order(rows.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // Rows kept in this order already (a replica's, a fingerprint's own) are seen so in one pass:
    // a stable sort would leave them as they are.
    if (inStateRowOrder(rows))
        return order;
    // The tables are few and every row names one: ranked once, a comparison of two rows mostly
    // compares two numbers and their keys, not their tables' names again.
    QHash<QString, int> tableRanks;
    std::vector<QString> tables;
    // The keys as compared: the row's own text, or its NFC form where that differs.
    std::vector<QStringView> rowKeys;
    std::deque<QString> normalized;
    // What a comparison reads lies side by side; the position breaks ties, so the unstable sort
    // gives the stable order.
    struct Key {
        int table;
        KeyPrefix prefix;
        size_t index;
    };
    std::vector<Key> keys;
    keys.reserve(rows.size());
    rowKeys.reserve(rows.size());
    for (size_t index = 0; index < rows.size(); ++index) {
        const GraphSyncStateRow& row = rows[index];
        const QString table = graphsync::nfc(row.tableName);
        auto known = tableRanks.constFind(table);
        if (known == tableRanks.constEnd()) {
            known = tableRanks.insert(table, int(tables.size()));
            tables.push_back(table);
        }
        QString key = graphsync::nfc(row.rowKey);
        const QStringView view = key.constData() == row.rowKey.constData()
            ? QStringView(row.rowKey)
            : QStringView(normalized.emplace_back(std::move(key)));
        rowKeys.push_back(view);
        keys.push_back({known.value(), KeyPrefix(view), index});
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
    std::sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
        const auto quick = [](const Key& key) { return std::tie(key.table, key.prefix.first, key.prefix.second); };
        if (quick(a) != quick(b))
            return quick(a) < quick(b);
        const int byText = graphsync::compareScalars(rowKeys[a.index], rowKeys[b.index]);
        return byText != 0 ? byText < 0 : a.index < b.index;
    });
    for (size_t place = 0; place < keys.size(); ++place)
        order[place] = keys[place].index;
    return order;
}

GraphSyncStateDigest GraphSyncDigest::compute(const std::vector<GraphSyncStateRow>& rows)
{
    Sha256 hash;
    QMap<QString, qint64> tableCounts;
    for (const size_t index : stateRowOrder(rows)) {
        const GraphSyncStateRow& row = rows[index];
        ++tableCounts[row.tableName];
        hash.addUtf8(row.tableName);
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
