/*
 * Checks the texts of the token page: the chosen period, the head lines, the notes below the
 * counts, and the rows for models and projects. Inputs are small summaries built in place, and the
 * current time is a fixed moment in UTC, so the results depend neither on the clock nor on the
 * machine's zone. A Tally holds four numbers, of which the last, the cache reads, stays out of the
 * totals; several cases give it a large value to show that. The project rows depend on matching a
 * session's folder against the known project paths.
 */
#include "Tavrin/Usage/TokenPageText.h"
#include "tests/Tavrin/Usage/UsagePages/PageTextTypes.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using ClaudeTokenHistory::Period;
using ClaudeTokenHistory::PeriodSummary;
using ClaudeUsage::Tally;

namespace {

QDateTime tokensNow()
{
    return QDateTime(QDate(2026, 12, 17), QTime(10, 0), QTimeZone::utc());
}

// The count is dated two minutes before tokensNow(), which is where "counted 2 minutes ago" comes
// from. Fields not set here keep their defaults.
ClaudeUsage::Summary tokenSummary(const Tally& today, const Tally& lastFiveHours)
{
    ClaudeUsage::Summary summary;
    summary.at = tokensNow().addSecs(-120);
    summary.today = today;
    summary.lastFiveHours = lastFiveHours;
    return summary;
}

// Each call makes a new id, so two places with the same path can still be told apart by it.
TokenProject::Place steeringRow(const QString& name, const QString& path)
{
    return {QUuid::createUuid(), name, path};
}

using TokenSummaryValue = std::optional<ClaudeUsage::Summary>;
using PeriodValue = std::optional<PeriodSummary>;

} // namespace

Q_DECLARE_METATYPE(PeriodValue)

class TokenPageTextTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The raw values are the stored form of the period. An unknown or empty one falls back to
    // today, which has its own empty text and a limit of 12 project rows instead of 20.
    void periodOf_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("empty");
        QTest::addColumn<qsizetype>("rows");
        const QString today = u"No Claude Code session today yet."_qs;
        const QString period = u"No Claude Code session in this period."_qs;
        QTest::newRow("today") << u"heute"_qs << u"Today"_qs << today << qsizetype(12);
        QTest::newRow("week") << u"woche"_qs << u"Week"_qs << period << qsizetype(20);
        QTest::newRow("month") << u"monat"_qs << u"Month"_qs << period << qsizetype(20);
        QTest::newRow("year") << u"jahr"_qs << u"Year"_qs << period << qsizetype(20);
        QTest::newRow("unknown counts as today") << u"foo"_qs << u"Today"_qs << today << qsizetype(12);
        QTest::newRow("nothing stored") << QString() << u"Today"_qs << today << qsizetype(12);
    }
    void periodOf()
    {
        QFETCH(QString, raw);
        QFETCH(QString, label);
        QFETCH(QString, empty);
        QFETCH(qsizetype, rows);
        // Parsed once; the label, the empty text and the row limit are then derived from the enum
        // and not from the raw string.
        const Period period = TokenPageText::periodOf(raw);
        QCOMPARE(TokenPageText::periodLabel(period), label);
        QCOMPARE(TokenPageText::emptyText(period), empty);
        QCOMPARE(TokenPageText::projectRowLimit(period), rows);
    }

    // The two lines use different sources: the age comes from the summary alone, while the short
    // line joins the period's total and the last five hours, dropping whichever is missing along
    // with the separator.
    void headLines_data()
    {
        QTest::addColumn<TokenSummaryValue>("summary");
        QTest::addColumn<PeriodValue>("period");
        QTest::addColumn<QString>("when");
        QTest::addColumn<std::optional<QString>>("meta");
        PeriodSummary week;
        week.period = Period::woche;
        // 10,000,000 + 8,000,000 gives the 18.0M expected below; with the cache reads it would be
        // 117.0M.
        week.total = {10000000, 8000000, 0, 99000000}; // cache reads never count
        const TokenSummaryValue summary = tokenSummary({}, {2000000, 100000, 0, 0});
        QTest::newRow("both") << summary << PeriodValue(week) << u"counted 2 minutes ago"_qs
                              << std::optional(u"Week: 18.0M \u00b7 last 5 h 2.1M"_qs);
        // A period total without a summary still reads "counting", since only the summary carries
        // a time.
        QTest::newRow("history alone") << TokenSummaryValue() << PeriodValue(week) << u"counting"_qs
                                       << std::optional(u"Week: 18.0M"_qs);
        QTest::newRow("summary alone") << summary << PeriodValue() << u"counted 2 minutes ago"_qs
                                       << std::optional(u"last 5 h 2.1M"_qs);
        QTest::newRow("neither") << TokenSummaryValue() << PeriodValue() << u"counting"_qs << std::optional<QString>();
    }
    void headLines()
    {
        QFETCH(TokenSummaryValue, summary);
        QFETCH(PeriodValue, period);
        QFETCH(QString, when);
        QFETCH(std::optional<QString>, meta);
        QCOMPARE(TokenPageText::when(summary, tokensNow()), when);
        QCOMPARE(TokenPageText::meta(summary, period), meta);
    }

    void footnoteNamesTodaysCacheReads()
    {
        const QString without = TokenPageText::footnote(std::nullopt);
        QVERIFY(without.contains(u"(~/.claude/projects). Cache reads are cheap and left out. A click"_qs));
        // 12500 is shown as 12k: thousands are cut, not rounded. Without a summary the bracket
        // with today's figure is missing altogether.
        const QString with = TokenPageText::footnote(tokenSummary({1, 2, 3, 12500}, {}));
        QVERIFY(with.contains(u"Cache reads (today 12k) are cheap and left out."_qs));
        QVERIFY(with.endsWith(u"the percentages under Claude Limits are what counts."_qs));
    }

    // The note appears only if the history begins after the period does. Its ending depends on how
    // far back the first day lies, because older logs may have been deleted by then.
    void countedFrom_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<std::optional<QString>>("firstDay");
        QTest::addColumn<QString>("text");
        const QString started = u" \u2014 the first day with a Claude Code session log."_qs;
        const QString deleted = u" \u2014 Claude Code has already deleted older session logs."_qs;
        // Two weeks back: Claude Code still keeps every log of that span, so the history starts there.
        QTest::newRow("year before a history of two weeks")
            << u"jahr"_qs << std::optional(u"2026-12-03"_qs) << u"Counted from Dec 3, 2026"_qs + started;
        // The month begins on December 1, two days before the first recorded day, so those days
        // are missing from the count and the note is due.
        QTest::newRow("month before a history of two weeks")
            << u"monat"_qs << std::optional(u"2026-12-03"_qs) << u"Counted from Dec 3, 2026"_qs + started;
        // From November 18 to December 17 is 30 days with both ends counted, the last span still
        // fully kept. November 17, in the next case, is one day beyond it and gets the other
        // ending.
        QTest::newRow("history from the last kept day")
            << u"jahr"_qs << std::optional(u"2026-11-18"_qs) << u"Counted from Nov 18, 2026"_qs + started;
        // Beyond the 30 days Claude Code keeps: what came before was cleaned up.
        QTest::newRow("history from a day cleaned up since")
            << u"jahr"_qs << std::optional(u"2026-11-17"_qs) << u"Counted from Nov 17, 2026"_qs + deleted;
        QTest::newRow("week within it") << u"woche"_qs << std::optional(u"2026-12-03"_qs) << QString();
        QTest::newRow("today within it") << u"heute"_qs << std::optional(u"2026-12-03"_qs) << QString();
        // A history that begins on the very first day of the period is complete, so equality gives
        // no note.
        QTest::newRow("history from the month's first day")
            << u"monat"_qs << std::optional(u"2026-12-01"_qs) << QString();
        QTest::newRow("empty history") << u"jahr"_qs << std::optional<QString>() << QString();
    }
    void countedFrom()
    {
        QFETCH(QString, raw);
        QFETCH(std::optional<QString>, firstDay);
        QFETCH(QString, text);
        PeriodSummary summary;
        summary.period = TokenPageText::periodOf(raw);
        summary.firstDay = firstDay;
        const std::optional<QString> shown = TokenPageText::countedFrom(summary, tokensNow(), QTimeZone::utc());
        // A missing note is compared as an empty string, which lets the table use a plain QString
        // column.
        QCOMPARE(shown.value_or(QString()), text);
    }

    void dayLabel_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("label");
        QTest::newRow("a day") << u"2026-12-03"_qs << u"Dec 3, 2026"_qs;
        QTest::newRow("January") << u"2027-01-21"_qs << u"Jan 21, 2027"_qs;
        // A key that cannot be read as year, month and day is returned unchanged. Months 13 and 0
        // lie just outside the valid range on either side and have no name to show.
        QTest::newRow("month 13") << u"2026-13-01"_qs << u"2026-13-01"_qs;
        QTest::newRow("month 0") << u"2026-00-01"_qs << u"2026-00-01"_qs;
        QTest::newRow("two parts") << u"2026-12"_qs << u"2026-12"_qs;
        QTest::newRow("a day that is no number") << u"2026-12-x"_qs << u"2026-12-x"_qs;
    }
    void dayLabel()
    {
        QFETCH(QString, key);
        QFETCH(QString, label);
        QCOMPARE(TokenPageText::dayLabel(key), label);
    }

    void modelLine_data()
    {
        QTest::addColumn<Tally>("tally");
        QTest::addColumn<QString>("note");
        // 900 + 99 makes 999; the 5000 cache reads are ignored.
        QTest::newRow("999") << Tally{900, 99, 0, 5000} << u"999 \u00b7 of which output 99"_qs;
        QTest::newRow("1,999") << Tally{1000, 999, 0, 0} << u"1k \u00b7 of which output 999"_qs;
        // Cutting keeps this at 999k, where rounding would give 1000k. From a million on, one
        // decimal is shown, as in 3,000,000 + 1,000 + 399,000 = 3.4M in the next row.
        QTest::newRow("999,999") << Tally{0, 999999, 0, 0} << u"999k \u00b7 of which output 999k"_qs;
        QTest::newRow("3.4 million") << Tally{3000000, 1000, 399000, 0} << u"3.4M \u00b7 of which output 1k"_qs;
        QTest::newRow("12 million") << Tally{11000000, 1000000, 0, 0} << u"12.0M \u00b7 of which output 1.0M"_qs;
    }
    void modelLine()
    {
        QFETCH(Tally, tally);
        QFETCH(QString, note);
        // The outer parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(TokenPageText::modelLine({u"sonnet"_qs, tally}), (LineText{u"sonnet"_qs, note}));
    }

    // A session belongs to the project whose path is the longest one containing its folder, and
    // the part below that path follows the project's name.
    void projectRows()
    {
        const TokenProject::Place outer = steeringRow(u"Atlas"_qs, u"/home/me/src/atlas"_qs);
        const TokenProject::Place inner = steeringRow(u"Atlas iOS"_qs, u"/home/me/src/atlas/ios"_qs);
        const TokenProject::Place twin = steeringRow(u"Atlas twin"_qs, u"/home/me/src/atlas"_qs);
        const std::vector<TokenProject::Place> rows{outer, inner, twin};
        const Tally tally{1500, 0, 0, 0};
        // Captures by reference, which is fine as the lambda is used only within this function.
        // The tally of 1500 is shown as 1k.
        auto row = [&](const QString& cwd) { return TokenPageText::projectRow({cwd, tally}, rows, u"/home/me"_qs); };

        // This folder lies below both outer and inner; inner's path is longer and wins, leaving
        // "App" as the remainder. The tip shortens the home folder to ~.
        const auto sub = row(u"/home/me/src/atlas/ios/App"_qs);
        QCOMPARE(sub.line, (LineText{u"Atlas iOS \u203a App"_qs, u"1k"_qs}));
        QCOMPARE(sub.project, std::optional(inner.id));
        QCOMPARE(sub.tip, u"Open project page \u00b7 ~/src/atlas/ios/App"_qs);

        const auto own = row(u"/home/me/src/atlas"_qs);
        QCOMPARE(own.line.text, u"Atlas"_qs); // the first of two equally long paths
        QCOMPARE(own.project, std::optional(outer.id));

        // "atlasapp" shares its first letters with "atlas" but is a sibling folder, so the
        // comparison must respect path separators. Without a project, the folder's own name
        // becomes the text.
        const auto apple = row(u"/home/me/src/atlasapp"_qs);
        QCOMPARE(apple.line.text, u"atlasapp"_qs);
        QCOMPARE(apple.project, std::nullopt);
        QCOMPARE(apple.tip, u"~/src/atlasapp \u2014 no project in the watch folders"_qs);

        // An empty folder gets its own wording and no project, instead of being matched against
        // the paths.
        const auto none = row(QString());
        QCOMPARE(none.line.text, u"no folder"_qs);
        QCOMPARE(none.project, std::nullopt);
        QCOMPARE(none.tip, u"Session without a working folder"_qs);
    }
};

TAVRIN_TEST(TokenPageTextTest)

#include "TokenPageTextTest.moc"
