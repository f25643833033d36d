#pragma once

// The state row order of a list of rows (table, then key, by their NFC scalars; stable), with
// each row's compact key kept so that two rows of the list compare as `graphsync::compareRows`
// says mostly without reading their texts again, which lie scattered in memory. It reads the
// rows' keys in place: the list outlives it. Rows are added one by one (so that a caller's own
// pass over the rows reads each row's texts once, while they are at hand), then sorted.

#include "HarniskRunApp/GraphSync/GraphSyncStateRow.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <deque>
#include <vector>

namespace tavrin::runapp {

class GraphSyncRowOrder final {
public:
    GraphSyncRowOrder() = default;
    explicit GraphSyncRowOrder(const std::vector<GraphSyncStateRow>& rows);

    void reserve(size_t rows);
    // The next row of the list.
    void add(const GraphSyncStateRow& row);
    // Puts the rows added in state row order, once, after the last `add`.
    void sort();
    // The rows' positions in state row order.
    const std::vector<size_t>& positions() const { return m_positions; }
    std::vector<size_t> takePositions() { return std::move(m_positions); }
    // `graphsync::compareRows` of the rows at places `left` and `right` of that order (not their
    // positions in the list), read side by side.
    int compareAt(size_t left, size_t right) const;

private:
    // The table's rank among the list's tables and the first twelve UTF-16 units of the key's
    // NFC form as three numbers that compare as its scalars do, the missing ones 0: keys that
    // share a long start (a name and a number) seldom tie there. Equal prefixes say nothing (a
    // shorter text and one with U+0000 after it).
    struct Key {
        std::uint64_t words[3] = {};
        int table = 0;
        size_t position = 0;
    };

    static Key prefixOf(QStringView key);
    void rankTables();
    void sortTable(std::vector<Key>::iterator begin, std::vector<Key>::iterator end) const;
    int compareKeys(const Key& left, const Key& right) const;
    int compareInTable(const Key& left, const Key& right) const;

    // By the rows' positions until sorted, then in state row order.
    std::vector<Key> m_keys;
    // The tables' NFC forms by their first rows, the keys' table fields their index here until sorted.
    QHash<QString, int> m_tableIndexes;
    std::vector<QString> m_tables;
    // The keys as compared: the row's own text, or its NFC form (kept here) where that differs.
    std::vector<QStringView> m_rowKeys;
    std::deque<QString> m_normalized;
    std::vector<size_t> m_positions;
};

} // namespace tavrin::runapp
