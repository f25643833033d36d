/*
 * Checks how a rollup of daily usage is cut down to a period: where the period starts in Berlin
 * time, which days are summed, and which names appear in the lists. The rollups are built in
 * memory through Rollup::add, so no transcript or history file is involved. Dates around the new
 * year are used because weeks run across it while months and years do not.
 */
#include "Tavrin/Usage/TokenPeriod.h"
#include "tests/Tavrin/Usage/Tokens/TranscriptFixture.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::ClaudeTokenHistory;
using ClaudeUsage::Entry;
using ClaudeUsage::NamedTally;

// Lets Period travel through the QVariant-based test data columns. The macro specialises a Qt
// template, so it has to stand outside any namespace, with the full name, and before the first use
// as a column.
Q_DECLARE_METATYPE(tavrin::ClaudeTokenHistory::Period)

namespace {

QDateTime periodNoon(const QDate& day)
{
    return QDateTime(day, QTime(12, 0), test::berlin());
}

// One entry per day from `first` to `last`, each of `output` tokens in /w/a with Opus.
Rollup periodRollup(const QDate& first, const QDate& last, qint64 output = 1)
{
    Rollup rollup;
    // Each day needs its own id, because a repeated id replaces the earlier entry and would leave
    // a single day with usage. Both ends are included: 20 December to 10 January gives 12 + 10 =
    // 22 entries.
    int id = 0;
    for (QDate day = first; day <= last; day = day.addDays(1))
        rollup.add(Entry{QString::number(++id), periodNoon(day), u"claude-opus-4"_qs, u"/w/a"_qs, {0, output, 0, 0}},
                   test::berlin());
    return rollup;
}

} // namespace

class TokenPeriodTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void start_data()
    {
        QTest::addColumn<Period>("period");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QDate>("start");
        QTest::newRow("today") << Period::heute << QDate(2025, 3, 7) << QDate(2025, 3, 7);
        // Sunday is the last day of its week, so 9 March goes back six days to Monday the 3rd. A
        // week that began on Sunday would start on the 9th itself.
        QTest::newRow("week on a Sunday") << Period::woche << QDate(2025, 3, 9) << QDate(2025, 3, 3);
        QTest::newRow("week on a Monday") << Period::woche << QDate(2025, 3, 3) << QDate(2025, 3, 3);
        // 2 January 2025 is a Thursday, so its week starts on Monday, 30 December, in the year
        // before.
        QTest::newRow("week across the new year") << Period::woche << QDate(2025, 1, 2) << QDate(2024, 12, 30);
        QTest::newRow("month") << Period::monat << QDate(2025, 3, 31) << QDate(2025, 3, 1);
        QTest::newRow("year") << Period::jahr << QDate(2025, 3, 7) << QDate(2025, 1, 1);
    }
    void start()
    {
        QFETCH(Period, period);
        QFETCH(QDate, date);
        QFETCH(QDate, start);
        // Compares the instant of midnight in Berlin, not just the date, so a start taken at UTC
        // midnight would fail.
        QCOMPARE(periodStart(period, periodNoon(date), test::berlin()), start.startOfDay(test::berlin()));
    }

    void sumsTheDaysOfThePeriod_data()
    {
        QTest::addColumn<Period>("period");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("days");
        // One entry a day from 20 December to 10 January; later days are not there yet.
        QTest::newRow("week from Monday, December days of it included") << Period::woche << QDate(2025, 1, 2) << 4;
        // The same day as in the row above gives 2 instead of 4, since 30 and 31 December belong
        // to the week but not to the year.
        QTest::newRow("year stops at 1 January") << Period::jahr << QDate(2025, 1, 2) << 2;
        QTest::newRow("month") << Period::monat << QDate(2024, 12, 31) << 12;
        // Entries exist up to 10 January, but only the 1st to the 5th count. The period ends with
        // today, not with the end of the month.
        QTest::newRow("days after today are left out") << Period::monat << QDate(2025, 1, 5) << 5;
    }
    void sumsTheDaysOfThePeriod()
    {
        QFETCH(Period, period);
        QFETCH(QDate, today);
        QFETCH(int, days);
        const Rollup rollup = periodRollup(QDate(2024, 12, 20), QDate(2025, 1, 10), 2);
        const PeriodSummary summary = ClaudeTokenHistory::summary(rollup, period, periodNoon(today), test::berlin());
        QCOMPARE(summary.period, period);
        QCOMPARE(summary.days, days);
        // Each day has 2 output tokens, so the row with 4 days expects 8.
        QCOMPARE(summary.total, (Tally{0, 2 * days, 0, 0}));
        QCOMPARE(summary.byProject, (std::vector<NamedTally>{{u"/w/a"_qs, {0, 2 * days, 0, 0}}}));
        QCOMPARE(summary.byModel, (std::vector<NamedTally>{{u"Opus"_qs, {0, 2 * days, 0, 0}}}));
        // The first day comes from the whole rollup and stays 20 December even when the period
        // starts later.
        QCOMPARE(summary.firstDay, std::optional(u"2024-12-20"_qs));
    }

    void aDayWithoutUseGivesZerosButKnowsTheFirstDay()
    {
        const Rollup rollup = periodRollup(QDate(2025, 3, 1), QDate(2025, 3, 5));
        const PeriodSummary summary = ClaudeTokenHistory::summary(rollup, Period::heute, periodNoon(QDate(2025, 3, 7)),
                                                                  test::berlin());
        // No day falls on 7 March, so the sums are zero and the lists empty, yet the first day is
        // still reported. An empty rollup, below, has no first day at all.
        QCOMPARE(summary, (PeriodSummary{Period::heute, {}, {}, {}, 0, u"2025-03-01"_qs}));
        QCOMPARE(
            ClaudeTokenHistory::summary(Rollup{}, Period::jahr, periodNoon(QDate(2025, 3, 7)), test::berlin()).firstDay,
            std::nullopt);
    }

    void listsLeaveOutNamesWithOnlyCacheReads()
    {
        Rollup rollup;
        const QDateTime now = periodNoon(QDate(2025, 3, 7));
        rollup.add(Entry{u"a"_qs, now, u"claude-opus-4"_qs, u"/w/reader"_qs, {0, 0, 0, 500}}, test::berlin());
        rollup.add(Entry{u"b"_qs, now, u"claude-sonnet-4"_qs, std::nullopt, {1, 0, 0, 0}}, test::berlin());
        rollup.add(Entry{u"c"_qs, now, u"claude-sonnet-4"_qs, u"/w/big"_qs, {0, 3, 0, 0}}, test::berlin());
        const PeriodSummary summary = ClaudeTokenHistory::summary(rollup, Period::heute, now, test::berlin());
        // The total keeps the 500 that the lists leave out, so adding up a list need not give the
        // total.
        QCOMPARE(summary.total, (Tally{1, 3, 0, 500}));
        // The folder with 3 tokens comes before the nameless one with 1, though it was added
        // later: the order follows the amount, not the order of adding.
        QCOMPARE(summary.byProject, (std::vector<NamedTally>{{u"/w/big"_qs, {0, 3, 0, 0}}, {QString(), {1, 0, 0, 0}}}));
        QCOMPARE(summary.byModel, (std::vector<NamedTally>{{u"Sonnet"_qs, {1, 3, 0, 0}}}));
    }

    void periodNamesMatchExactly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("known");
        QTest::newRow("heute") << u"heute"_qs << true;
        QTest::newRow("jahr") << u"jahr"_qs << true;
        QTest::newRow("capital letter") << u"Woche"_qs << false;
        QTest::newRow("other word") << u"day"_qs << false;
    }
    void periodNamesMatchExactly()
    {
        QFETCH(QString, text);
        QFETCH(bool, known);
        const auto period = enumFromString<Period>(text);
        QCOMPARE(period.has_value(), known);
        // A known name must also convert back to the same text, so both directions share one
        // spelling.
        if (period)
            QCOMPARE(enumToString(*period), text);
    }
};

TAVRIN_TEST(TokenPeriodTest)

#include "TokenPeriodTest.moc"
