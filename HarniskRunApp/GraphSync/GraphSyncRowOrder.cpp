#include "HarniskRunApp/GraphSync/GraphSyncRowOrder.h"

#include "HarniskRunApp/GraphSync/GraphSyncText.h"

#include <algorithm>
#include <numeric>

namespace tavrin::runapp {

namespace {

// Surrogates, which start the scalars above U+FFFF, moved above U+E000 to U+FFFF.
std::uint64_t scalarOrderUnit(char16_t unit)
{
    if (unit >= 0xE000)
        return unit - 0x800u;
    return unit >= 0xD800 ? unit + 0x2000u : unit;
}

template <typename Number>
int signOf(Number left, Number right)
{
    return left < right ? -1 : (right < left ? 1 : 0);
}

} // namespace

GraphSyncRowOrder::GraphSyncRowOrder(const std::vector<GraphSyncStateRow>& rows)
{
    reserve(rows.size());
    for (const GraphSyncStateRow& row : rows)
        add(row);
    sort();
}

void GraphSyncRowOrder::reserve(size_t rows)
{
    m_keys.reserve(rows);
    m_rowKeys.reserve(rows);
}

// The tables are few and every row names one: ranked once, a comparison of two rows mostly
// compares two numbers and their keys, not their tables' names again.
void GraphSyncRowOrder::add(const GraphSyncStateRow& row)
{
    const QString table = graphsync::nfc(row.tableName);
    auto known = m_tableIndexes.constFind(table);
    if (known == m_tableIndexes.constEnd()) {
        known = m_tableIndexes.insert(table, int(m_tables.size()));
        m_tables.push_back(table);
    }
    QString key = graphsync::nfc(row.rowKey);
    const QStringView view = key.constData() == row.rowKey.constData()
        ? QStringView(row.rowKey)
        : QStringView(m_normalized.emplace_back(std::move(key)));
    m_rowKeys.push_back(view);
    Key compact = prefixOf(view);
    compact.table = known.value();
    m_keys.push_back(compact);
}

void GraphSyncRowOrder::sort()
{
    rankTables();
    const size_t count = m_keys.size();
    m_positions.resize(count);
    std::iota(m_positions.begin(), m_positions.end(), size_t(0));
    // Rows kept in this order already (a replica's, a fingerprint's own) are seen so in one pass:
    // a stable sort would leave them as they are.
    bool sorted = true;
    for (size_t position = 1; position < count && sorted; ++position)
        sorted = compare(position - 1, position) <= 0;
    if (sorted)
        return;
    // What a comparison reads lies side by side; the position breaks ties, so the unstable sort
    // gives the stable order.
    struct Sorted {
        Key key;
        size_t position;
    };
    std::vector<Sorted> sorting;
    sorting.reserve(count);
    for (size_t position = 0; position < count; ++position)
        sorting.push_back({m_keys[position], position});
    std::sort(sorting.begin(), sorting.end(), [&](const Sorted& a, const Sorted& b) {
        const int byKey = compareKeys(a.key, a.position, b.key, b.position);
        return byKey != 0 ? byKey < 0 : a.position < b.position;
    });
    for (size_t place = 0; place < count; ++place)
        m_positions[place] = sorting[place].position;
}

int GraphSyncRowOrder::compare(size_t left, size_t right) const
{
    return compareKeys(m_keys[left], left, m_keys[right], right);
}

GraphSyncRowOrder::Key GraphSyncRowOrder::prefixOf(QStringView key)
{
    Key prefix;
    for (qsizetype i = 0; i < 12; ++i) {
        std::uint64_t& word = prefix.words[i / 4];
        word = word << 16 | (i < key.size() ? scalarOrderUnit(key[i].unicode()) : 0);
    }
    return prefix;
}

// The tables' indexes made their ranks by name.
void GraphSyncRowOrder::rankTables()
{
    const std::vector<QString>& tables = m_tables;
    std::vector<int> byName(tables.size());
    std::iota(byName.begin(), byName.end(), 0);
    std::sort(byName.begin(), byName.end(), [&](int left, int right) {
        return graphsync::compareScalars(tables[size_t(left)], tables[size_t(right)]) < 0;
    });
    std::vector<int> rank(tables.size());
    for (size_t place = 0; place < byName.size(); ++place)
        rank[size_t(byName[place])] = int(place);
    for (Key& key : m_keys)
        key.table = rank[size_t(key.table)];
}

int GraphSyncRowOrder::compareKeys(const Key& left, size_t leftPosition, const Key& right, size_t rightPosition) const
{
    if (left.table != right.table)
        return signOf(left.table, right.table);
    for (size_t word = 0; word < 3; ++word) {
        if (left.words[word] != right.words[word])
            return signOf(left.words[word], right.words[word]);
    }
    return graphsync::compareScalars(m_rowKeys[leftPosition], m_rowKeys[rightPosition]);
}

} // namespace tavrin::runapp
