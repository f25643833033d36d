/*
 * Checks the order that GraphSyncRowOrder finds for a list of rows against a slower one taken
 * straight from compareRows(). An order is a list of positions: entry i is the index, in the given
 * rows, of the row that belongs at place i. The small cases have expected positions written by
 * hand, which also test byTexts(); the large generated list then relies on byTexts() alone. After
 * each sort, compareAtAgreesWithTexts() checks that comparing two places gives the same result as
 * comparing their texts.
 */
#include "HarniskRunApp/GraphSync/GraphSyncRowOrder.h"
#include "HarniskRunApp/GraphSync/GraphSyncText.h"
#include "tests/support/TestRegistry.h"

#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <numeric>

using namespace tavrin;
using namespace tavrin::runapp;

namespace {

using Rows = std::vector<GraphSyncStateRow>;
using Positions = std::vector<size_t>;

// The payload is the same everywhere because compareRows() looks only at table and key.
GraphSyncStateRow r(const QString& table, const QString& key)
{
    return {table, key, u"[]"_qs};
}

// Comparisons promise a sign and not a size, so -5 and -1 must count as equal: both become -1.
int sign(int value)
{
    return (value > 0) - (value < 0);
}

// The order as the text order defines it: a stable sort on the texts themselves.
Positions byTexts(const Rows& rows)
{
    Positions positions(rows.size());
    std::iota(positions.begin(), positions.end(), size_t(0));
    // Stability matters for rows with equal table and key: they keep the order of their indices,
    // which makes the expected result unique.
    std::stable_sort(positions.begin(), positions.end(), [&](size_t left, size_t right) {
        return graphsync::compareRows(rows[left].tableName, rows[left].rowKey, rows[right].tableName,
                                      rows[right].rowKey)
            < 0;
    });
    return positions;
}

// Every neighbouring pair of places, and some others, compares as their texts do.
void compareAtAgreesWithTexts(const Rows& rows, const GraphSyncRowOrder& order)
{
    const Positions& positions = order.positions();
    // Both arguments are places in the sorted order, not indices into `rows`; positions turns one
    // into the other for the text side.
    const auto check = [&](size_t left, size_t right) {
        const GraphSyncStateRow& a = rows[positions[left]];
        const GraphSyncStateRow& b = rows[positions[right]];
        QCOMPARE(sign(order.compareAt(left, right)),
                 sign(graphsync::compareRows(a.tableName, a.rowKey, b.tableName, b.rowKey)));
    };
    for (size_t place = 1; place < positions.size(); ++place) {
        check(place - 1, place);
        // The swapped pair must give the opposite sign, and a place compared with itself must give
        // 0.
        check(place, place - 1);
        check(place, place);
    }
    // A fixed seed draws the same pairs on each run, so a failure can be repeated. Distant places
    // are tried too, since neighbours alone would not show a comparison that goes wrong across a
    // larger gap.
    QRandomGenerator random(7);
    for (int pair = 0; pair < 2000 && !positions.empty(); ++pair)
        check(size_t(random.bounded(qsizetype(positions.size()))), size_t(random.bounded(qsizetype(positions.size()))));
}

// Keys that share long starts, differ by case, by form, by plane or by a trailing U+0000.
QString generatedKey(QRandomGenerator& random)
{
    static const QStringList starts{
        u""_qs, u"row"_qs, u"a-long-shared-start/"_qs, u"A-long-shared-start/"_qs, u"caf\u00e9/"_qs, u"cafe\u0301/"_qs};
    static const QStringList units{u"a"_qs,       u"A"_qs,      u"0"_qs,      u"9"_qs,          u"\u00e9"_qs,
                                   u"e\u0301"_qs, u"\ue000"_qs, u"\uffff"_qs, u"\U00010000"_qs, QString(QChar(0))};
    QString key = starts[random.bounded(starts.size())];
    // Adds none to seven units, so with the empty start the key itself can be empty.
    for (int unit = random.bounded(8); unit > 0; --unit)
        key += units[random.bounded(units.size())];
    return key;
}

} // namespace

// The state row order of a list, from compact keys, as a stable sort on the texts gives it.
class RowOrderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void orders_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<Positions>("positions");
        // Exactly twelve units long, so that the cases below can differ right at that length or
        // just after it.
        const QString twelve = u"abcdefghijkl"_qs;
        QTest::newRow("no rows") << Rows{} << Positions{};
        QTest::newRow("one row") << Rows{r(u"t"_qs, u"a"_qs)} << Positions{0};
        QTest::newRow("already in order")
            << Rows{r(u"a"_qs, u"z"_qs), r(u"b"_qs, u"a"_qs), r(u"b"_qs, u"b"_qs)} << Positions{0, 1, 2};
        QTest::newRow("table before key") << Rows{r(u"b"_qs, u"a"_qs), r(u"a"_qs, u"z"_qs)} << Positions{1, 0};
        // Place 0 and 1 hold the two "a" rows, 1 and 3, and the three "b" rows follow as 0, 2, 4.
        // Equal rows still compare as 0, although their places differ.
        QTest::newRow("a key three times keeps the list's order")
            << Rows{r(u"t"_qs, u"b"_qs), r(u"t"_qs, u"a"_qs), r(u"t"_qs, u"b"_qs), r(u"t"_qs, u"a"_qs),
                    r(u"t"_qs, u"b"_qs)}
            << Positions{1, 3, 0, 2, 4};
        QTest::newRow("keys that differ only in case, capitals first")
            << Rows{r(u"t"_qs, u"a"_qs), r(u"t"_qs, u"B"_qs), r(u"t"_qs, u"A"_qs), r(u"t"_qs, u"b"_qs)}
            << Positions{2, 1, 0, 3};
        // Keys compare in composed form: e with U+0301 counts as U+00E9, which lies above "f".
        // Compared as stored, row 2 would begin with "e" and come before "f".
        QTest::newRow("composed and decomposed: one key, in the list's order")
            << Rows{r(u"t"_qs, u"\u00e9"_qs), r(u"t"_qs, u"f"_qs), r(u"t"_qs, u"e\u0301"_qs), r(u"t"_qs, u"e"_qs)}
            << Positions{3, 1, 0, 2};
        // Both spellings are one table, so the keys decide between them, and "a" in row 2 comes
        // before "b" in row 0.
        QTest::newRow("composed and decomposed: one table")
            << Rows{r(u"cafe\u0301"_qs, u"b"_qs), r(u"cafe"_qs, u"z"_qs), r(u"caf\u00e9"_qs, u"a"_qs)}
            << Positions{1, 2, 0};
        // In UTF-16, U+10000 begins with the surrogate D800, which is below E000, so comparing
        // plain units would put it second instead of last. U+D7FF is the last scalar below the
        // surrogates.
        QTest::newRow("by scalar: U+E000 and U+FFFF before U+10000")
            << Rows{r(u"t"_qs, u"\U00010000"_qs), r(u"t"_qs, u"\uffff"_qs), r(u"t"_qs, u"\ue000"_qs),
                    r(u"t"_qs, u"\ud7ff"_qs)}
            << Positions{3, 2, 1, 0};
        // A fixed-width key padded with zeros can't tell "ab" from "ab" with U+0000 after it, so
        // the length has to count as well. The second pair puts the extra unit just past the
        // twelfth.
        QTest::newRow("a shorter key before the same with U+0000 after it")
            << Rows{r(u"t"_qs, u"ab"_qs + QChar(0)), r(u"t"_qs, u"ab"_qs), r(u"t"_qs, twelve + QChar(0)),
                    r(u"t"_qs, twelve)}
            << Positions{1, 0, 3, 2};
        // After the shared start the order is nothing, "a", "z", U+E000, U+10000, so the tie must
        // be settled by the rest of the text, again by scalar.
        QTest::newRow("keys that share their first twelve units")
            << Rows{r(u"t"_qs, twelve + u"z"_qs), r(u"t"_qs, twelve + u"a"_qs), r(u"t"_qs, twelve),
                    r(u"t"_qs, twelve + u"\U00010000"_qs), r(u"t"_qs, twelve + u"\ue000"_qs)}
            << Positions{2, 1, 0, 4, 3};
        // The ninth unit puts "z" after the "i" of the other two, and those two differ only in
        // their twelfth.
        QTest::newRow("differing in the ninth to twelfth units")
            << Rows{r(u"t"_qs, u"abcdefghz"_qs), r(u"t"_qs, u"abcdefghijkz"_qs), r(u"t"_qs, u"abcdefghijka"_qs)}
            << Positions{2, 1, 0};
        QTest::newRow("empty table and key first")
            << Rows{r(u"t"_qs, u"a"_qs), r(u"t"_qs, u""_qs), r(u""_qs, u"b"_qs), r(u""_qs, u""_qs)}
            << Positions{3, 2, 1, 0};
    }
    void orders()
    {
        QFETCH(Rows, rows);
        const GraphSyncRowOrder order(rows);
        QTEST(order.positions(), "positions");
        // Comparing with byTexts() as well ties the hand-written positions to compareRows().
        QCOMPARE(order.positions(), byTexts(rows));
        compareAtAgreesWithTexts(rows, order);
    }

    // Many rows over few tables, many keys on one storage or twice, in every form above: the
    // order is the texts' stable order, row by row.
    void ordersAHugeList()
    {
        QRandomGenerator random(62);
        static const QStringList tables{u"notes"_qs,      u"Notes"_qs,  u"caf\u00e9"_qs, u"cafe\u0301"_qs,
                                        u"\U00010000"_qs, u"\ue000"_qs, u""_qs};
        Rows rows;
        for (int i = 0; i < 60000; ++i) {
            // About one row in ten repeats an earlier one, and its strings share their storage
            // with the first. Row 0 has nothing to repeat, hence the check on i.
            if (i > 0 && random.bounded(10) == 0)
                rows.push_back(rows[size_t(random.bounded(i))]);
            else
                rows.push_back(r(tables[random.bounded(tables.size())], generatedKey(random)));
        }
        const GraphSyncRowOrder order(rows);
        QCOMPARE(order.positions(), byTexts(rows));
        compareAtAgreesWithTexts(rows, order);
        // Rows given in that order stay in it.
        Rows sorted;
        for (const size_t position : order.positions())
            sorted.push_back(rows[position]);
        Positions same(sorted.size());
        std::iota(same.begin(), same.end(), size_t(0));
        // An input already in order must give 0, 1, 2 and so on, even where equal rows stand side
        // by side.
        QCOMPARE(GraphSyncRowOrder(sorted).positions(), same);
    }
};

TAVRIN_TEST(RowOrderTest)

#include "RowOrderTest.moc"
