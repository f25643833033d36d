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
    // The row's own texts where they are their NFC forms, not even a shared copy of them.
    QString normalizedTable;
    const QString* table = &row.tableName;
    if (!graphsync::plainlyComposed(row.tableName)) {
        normalizedTable = graphsync::nfc(row.tableName);
        table = &normalizedTable;
    }
    auto known = m_tableIndexes.constFind(*table);
    if (known == m_tableIndexes.constEnd()) {
        known = m_tableIndexes.insert(*table, int(m_tables.size()));
        m_tables.push_back(*table);
    }
    const QStringView key = graphsync::plainlyComposed(row.rowKey)
        ? QStringView(row.rowKey)
        : QStringView(m_normalized.emplace_back(graphsync::nfc(row.rowKey)));
    m_rowKeys.push_back(key);
    Key compact = prefixOf(key);
    compact.table = known.value();
    compact.position = m_keys.size();
    m_keys.push_back(compact);
}

void GraphSyncRowOrder::sort()
{
    rankTables();
    // The rows by table, each table's in their list order, then each table's sorted by key (one
    // already in order, as a replica's or a fingerprint's own, is seen so in one pass): the
    // position breaks ties, so the unstable sort gives the stable order.
    std::vector<size_t> starts(m_tables.size() + 1, 0);
    for (const Key& key : m_keys)
        ++starts[size_t(key.table) + 1];
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    std::vector<Key> byTable(m_keys.size());
    std::vector<size_t> fill(starts.begin(), starts.end() - 1);
    for (const Key& key : m_keys)
        byTable[fill[size_t(key.table)]++] = key;
    m_keys = std::move(byTable);
    for (size_t table = 0; table + 1 < starts.size(); ++table)
        sortTable(m_keys.begin() + qsizetype(starts[table]), m_keys.begin() + qsizetype(starts[table + 1]));
    m_positions.resize(m_keys.size());
    for (size_t place = 0; place < m_keys.size(); ++place)
        m_positions[place] = m_keys[place].position;
}

void GraphSyncRowOrder::sortTable(std::vector<Key>::iterator begin, std::vector<Key>::iterator end) const
{
    const auto before = [this](const Key& left, const Key& right) {
        const int byKey = compareInTable(left, right);
        return byKey != 0 ? byKey < 0 : left.position < right.position;
    };
    if (std::is_sorted(begin, end, before))
        return;
    std::sort(begin, end, before);
}

int GraphSyncRowOrder::compareAt(size_t left, size_t right) const
{
    return compareKeys(m_keys[left], m_keys[right]);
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

int GraphSyncRowOrder::compareKeys(const Key& left, const Key& right) const
{
    return left.table != right.table ? signOf(left.table, right.table) : compareInTable(left, right);
}

int GraphSyncRowOrder::compareInTable(const Key& left, const Key& right) const
{
    for (size_t word = 0; word < 3; ++word) {
        if (left.words[word] != right.words[word])
            return signOf(left.words[word], right.words[word]);
    }
    return graphsync::compareScalars(m_rowKeys[left.position], m_rowKeys[right.position]);
}

} // namespace tavrin::runapp
