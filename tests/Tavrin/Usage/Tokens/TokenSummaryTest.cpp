/*
 * Checks how summarize() turns token entries into today's total, the last five hours and the
 * splits by project and model. The entries are built in memory, so no transcript is read, and both
 * the current time and the zone are passed in, which keeps the results independent of the clock
 * and zone of the machine. The two windows are tested apart from each other, since an entry can
 * fall in either one without the other.
 */
#include "Tavrin/Usage/TokenSummary.h"
#include "tests/Tavrin/Usage/Tokens/TranscriptFixture.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::ClaudeUsage;

namespace {

Entry summaryEntry(const QString& id, const QDateTime& at, const QString& model, std::optional<QString> cwd,
                   Tally tally)
{
    return Entry{id, at, model, std::move(cwd), tally};
}

// Stands in for the project lookup: /w/atlas gets a name that differs from its last path part,
// while /w/comet falls back to "comet". A test can thus tell whether summarize() used the callback
// or the raw folder.
QString nameOfFolder(const QString& folder)
{
    return folder == u"/w/atlas"_qs ? u"Atlas"_qs : folder.section(u'/', -1);
}

} // namespace

class TokenSummaryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void windows_data()
    {
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("today");
        QTest::addColumn<bool>("lastFiveHours");
        const QDate day(2025, 3, 7);
        const QTimeZone zone = test::berlin();
        QTest::newRow("yesterday 23:00 read at 02:00")
            << QDateTime(day.addDays(-1), QTime(23, 0), zone) << QDateTime(day, QTime(2, 0), zone) << false << true;
        QTest::newRow("08:00 read at 20:00")
            << QDateTime(day, QTime(8, 0), zone) << QDateTime(day, QTime(20, 0), zone) << true << false;
        // The five-hour bound is inclusive: 15:00 read at 20:00 still counts.
        QTest::newRow("exactly five hours ago")
            << QDateTime(day, QTime(15, 0), zone) << QDateTime(day, QTime(20, 0), zone) << true << true;
        // Berlin is one hour ahead of UTC in March, so this is 23:00 UTC on 6 March. Taking the
        // day from UTC would drop it from today.
        QTest::newRow("midnight in Berlin, still yesterday in UTC")
            << QDateTime(day, QTime(0, 0), zone) << QDateTime(day, QTime(20, 0), zone) << true << false;
    }
    void windows()
    {
        QFETCH(QDateTime, at);
        QFETCH(QDateTime, now);
        QFETCH(bool, today);
        QFETCH(bool, lastFiveHours);
        // Four different values, so that a mix-up of two counters shows.
        const Tally tally{1, 2, 3, 4};
        const Summary summary = summarize({summaryEntry(u"m"_qs, at, u"claude-opus-4"_qs, u"/w/a"_qs, tally)}, now,
                                          nameOfFolder, test::berlin());
        QCOMPARE(summary.at, now);
        QCOMPARE(summary.today, today ? tally : Tally{});
        QCOMPARE(summary.lastFiveHours, lastFiveHours ? tally : Tally{});
        // The splits cover today alone: yesterday's 23:00 entry is in the five-hour tally but
        // yields no project and no model.
        QCOMPARE(summary.byProject.size(), size_t(today ? 1 : 0));
        QCOMPARE(summary.byModel.size(), size_t(today ? 1 : 0));
    }

    void splitsTodayByProjectAndModelFamily()
    {
        const QDateTime now(QDate(2025, 3, 7), QTime(20, 0), test::berlin());
        // Ten hours back is 10:00 of the same day: inside today, outside the last five hours.
        const QDateTime morning = now.addSecs(-10 * 3600);
        const Summary summary = summarize(
            {summaryEntry(u"a"_qs, morning, u"claude-opus-4"_qs, u"/w/atlas"_qs, {10, 0, 0, 0}),
             summaryEntry(u"b"_qs, morning, u"claude-sonnet-4"_qs, u"/w/atlas"_qs, {0, 5, 0, 0}),
             summaryEntry(u"c"_qs, morning, u"claude-sonnet-4-5"_qs, std::nullopt, {0, 0, 1, 0}),
             summaryEntry(u"d"_qs, morning, u"claude-sonnet-4"_qs, u"/w/comet"_qs, {0, 0, 0, 1000})},
            now, nameOfFolder, test::berlin());
        QCOMPARE(summary.today, (Tally{10, 5, 1, 1000}));
        // Ordered by input + output + cache writes: the cache reads of comet do not lift it.
        QCOMPARE(summary.byProject,
                 (std::vector<ProjectTally>{{u"Atlas"_qs, u"/w/atlas"_qs, {10, 5, 0, 0}},
                                            {u"no folder"_qs, QString(), {0, 0, 1, 0}},
                                            {u"comet"_qs, u"/w/comet"_qs, {0, 0, 0, 1000}}}));
        // Both Sonnet versions share one row: 5 output from b and d's 1000 cache reads, plus c's 1
        // cache write.
        QCOMPARE(summary.byModel,
                 (std::vector<NamedTally>{{u"Opus"_qs, {10, 0, 0, 0}}, {u"Sonnet"_qs, {0, 5, 1, 1000}}}));
    }
};

TAVRIN_TEST(TokenSummaryTest)

#include "TokenSummaryTest.moc"
