/*
 * Checks that the quote depends only on the time passed in, counted in quarter hours of 900000 ms
 * from the epoch and wrapped at 13. One test fixes the index for chosen moments and ties current
 * to the table, another checks the cycle from arbitrary starts, and the last pins entries of the
 * table.
 */
#include "Tavrin/Display/DisplayQuotes.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

QDateTime quoteAt(qint64 msecs)
{
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
}

} // namespace

// The quote of the quarter hour: fixed by the quarter hour of UTC, repeating every 13.
class DisplayQuotesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theQuarterHourPicksTheQuote_data()
    {
        QTest::addColumn<qint64>("msecs");
        QTest::addColumn<int>("index");
        QTest::newRow("the epoch") << qint64(0) << 0;
        QTest::newRow("899.9 s later") << qint64(899900) << 0;
        QTest::newRow("on the boundary") << qint64(900000) << 1;
        QTest::newRow("the last of the cycle") << qint64(12 * 900000) << 12;
        QTest::newRow("the cycle begins again") << qint64(13 * 900000) << 0;
        // Rounds down, not towards zero: -1000 ms lies in quarter hour -1, which wraps to 12.
        QTest::newRow("a second before the epoch") << qint64(-1000) << 12;
        // This is quarter hour -175200, whose C++ remainder by 13 is -12, so 13 must be added to
        // reach 1. The qint64 comes first to keep the product from overflowing int.
        QTest::newRow("long before the epoch") << qint64(-5) * 86400000 * 365 << 1;
    }
    void theQuarterHourPicksTheQuote()
    {
        QFETCH(qint64, msecs);
        QFETCH(int, index);
        QCOMPARE(DisplayQuotes::indexAt(quoteAt(msecs)), index);
        QCOMPARE(DisplayQuotes::current(quoteAt(msecs)), DisplayQuotes::all()[std::size_t(index)]);
    }

    void thirteenQuarterHoursLaterTheQuoteComesBack()
    {
        for (const qint64 start : {qint64(1773130000123), qint64(1), qint64(450000)}) {
            // 11700000 ms is 13 times 900000, one full cycle.
            QCOMPARE(DisplayQuotes::current(quoteAt(start + 11700000)), DisplayQuotes::current(quoteAt(start)));
            QVERIFY(DisplayQuotes::current(quoteAt(start + 900000)) != DisplayQuotes::current(quoteAt(start)));
        }
    }

    void theTableEndsWithTheProverbs()
    {
        // The index is a position in this table, so moving an entry changes when its quote is
        // shown.
        QCOMPARE(DisplayQuotes::all()[0].text, u"Focusing is about saying no."_qs);
        QCOMPARE(DisplayQuotes::all()[11].author, u"Proverb"_qs);
        QCOMPARE(DisplayQuotes::all()[12].text, u"Little by little, one travels far."_qs);
        QCOMPARE(DisplayQuotes::all()[4].author, DisplayQuotes::all()[5].author);
    }
};

TAVRIN_TEST(DisplayQuotesTest)
#include "DisplayQuotesTest.moc"
