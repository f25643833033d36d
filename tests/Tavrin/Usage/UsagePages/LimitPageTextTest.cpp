/*
 * Checks the wording of the limits pages as plain function results, without a running program or
 * files. Most slots come in pairs: the _data function fills a table and the slot of the same name
 * fetches one row and compares it with what LimitPageText returns. Where a text depends on the
 * time, a fixed moment is passed in as now, so the expected ages and weekdays do not move with the
 * clock. The default locale is replaced for the whole class, because the expected clock times rely
 * on it.
 */
#include "Tavrin/Usage/LimitPageText.h"
#include "tests/Tavrin/Usage/UsagePages/PageTextTypes.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using ClaudeUsage::Limits;
using ClaudeUsage::PaceLevel;
using ClaudeUsage::PaceReading;
using ClaudeUsage::Reading;
using ClaudeUsage::Window;

namespace {

// Thursday, December 17, 2026 at 10:00 local time.
QDateTime limitsNow()
{
    return QDateTime(QDate(2026, 12, 17), QTime(10, 0), Qt::LocalTime);
}

// A moment in the same month as limitsNow(). Seen from there, day 17 reads as a bare time, day 18
// as "tomorrow" and day 21 as "Mon".
QDateTime limitsAt(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute), Qt::LocalTime);
}

// The reset comes before the capture. Both are QDateTime, so swapped arguments would still
// compile.
Reading limitsReading(Window window, double percent, const QDateTime& resetsAt, const QDateTime& capturedAt)
{
    return {window, percent, resetsAt, capturedAt};
}

using OptionalLimits = std::optional<Limits>;
using Lines = std::vector<LineText>;

} // namespace

class LimitPageTextTest : public QObject {
    Q_OBJECT

    QLocale m_locale;

private Q_SLOTS:
    void initTestCase()
    {
        // Short times as "14:00" whatever the machine says.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    }
    // m_locale was default-constructed along with the test object and so holds the default from
    // before initTestCase. Restoring it keeps the British format from reaching whatever else runs
    // in this process.
    void cleanupTestCase() { QLocale::setDefault(m_locale); }

    void when_data()
    {
        QTest::addColumn<OptionalLimits>("limits");
        QTest::addColumn<QString>("text");
        const QDateTime now = limitsNow();
        QTest::newRow("never read") << OptionalLimits() << u"nothing reported yet"_qs;
        QTest::newRow("no readings") << OptionalLimits(Limits{}) << u"nothing reported yet"_qs;
        // The captures are 7200 and 300 seconds old. The newer one stands second, so taking the
        // first reading would give an age of two hours instead of 5 minutes.
        QTest::newRow("the newest capture counts")
            << OptionalLimits(Limits{{limitsReading(Window::fiveHour, 10, now.addSecs(3600), now.addSecs(-7200)),
                                      limitsReading(Window::sevenDay, 20, now.addDays(3), now.addSecs(-300))}})
            << u"reported 5 minutes ago"_qs;
    }
    void when()
    {
        QFETCH(OptionalLimits, limits);
        QFETCH(QString, text);
        // The wording for missing readings is the caller's argument; it is returned both when
        // there are no limits and when their list is empty.
        QCOMPARE(LimitPageText::when(limits, u"nothing reported yet"_qs, limitsNow()), text);
    }

    // The short line describes a single window, the one with the highest percentage, and there is
    // no line at all without a reading.
    void meta_data()
    {
        QTest::addColumn<OptionalLimits>("limits");
        QTest::addColumn<std::optional<QString>>("text");
        const QDateTime now = limitsNow();
        const QDateTime monday = limitsAt(21, 14);
        QTest::newRow("no reading") << OptionalLimits(Limits{}) << std::optional<QString>();
        // 87.5 becomes 88, and the reset four days ahead is named by its weekday.
        QTest::newRow("week alone, half rounds up")
            << OptionalLimits(Limits{{limitsReading(Window::sevenDay, 87.5, monday, now)}})
            << std::optional(u"88% Week \u00b7 resets Mon 14:00"_qs);
        QTest::newRow("the fuller window")
            << OptionalLimits(Limits{{limitsReading(Window::fiveHour, 64, limitsAt(17, 16, 30), now),
                                      limitsReading(Window::sevenDay, 12, monday, now)}})
            << std::optional(u"64% 5-hour window \u00b7 resets 16:30"_qs);
        // At 50 against 50 the earlier entry stays, so a later window has to be strictly fuller to
        // replace it.
        QTest::newRow("a tie names the first")
            << OptionalLimits(Limits{{limitsReading(Window::fiveHour, 50, limitsAt(18, 9), now),
                                      limitsReading(Window::sevenDay, 50, monday, now)}})
            << std::optional(u"50% 5-hour window \u00b7 resets tomorrow 09:00"_qs);
    }
    void meta()
    {
        QFETCH(OptionalLimits, limits);
        QFETCH(std::optional<QString>, text);
        QCOMPARE(LimitPageText::meta(limits, limitsNow()), text);
    }

    // bothWindows yields a row for each of the two windows, five-hour first, and fills a missing
    // one with "no current value" and no note. asReported yields just the readings present, in the
    // order given.
    void subscriptionRows_data()
    {
        QTest::addColumn<OptionalLimits>("limits");
        QTest::addColumn<bool>("bothWindows");
        QTest::addColumn<Lines>("lines");
        const QDateTime now = limitsNow();
        // 89.5 is shown as 90%, the same rounding of halves as in the short line.
        const Reading week = limitsReading(Window::sevenDay, 89.5, limitsAt(18, 9), now);
        const Reading fiveHour = limitsReading(Window::fiveHour, 42, limitsAt(17, 14), now);
        const LineText weekLine{u"Week: 90% used"_qs, u"resets tomorrow 09:00"_qs};
        const LineText fiveHourLine{u"5-hour window: 42% used"_qs, u"resets 14:00"_qs};
        QTest::newRow("Claude without readings") << OptionalLimits() << true
                                                 << Lines{{u"5-hour window: no current value"_qs, std::nullopt},
                                                          {u"Week: no current value"_qs, std::nullopt}};
        QTest::newRow("Claude with the week alone")
            << OptionalLimits(Limits{{week}}) << true
            << Lines{{u"5-hour window: no current value"_qs, std::nullopt}, weekLine};
        // The input has the week first, so the expected order shows that the rows are rearranged;
        // the next row feeds the same input and expects it untouched.
        QTest::newRow("Claude lists five-hour first")
            << OptionalLimits(Limits{{week, fiveHour}}) << true << Lines{fiveHourLine, weekLine};
        QTest::newRow("Codex keeps the order read")
            << OptionalLimits(Limits{{week, fiveHour}}) << false << Lines{weekLine, fiveHourLine};
        QTest::newRow("Codex with one window") << OptionalLimits(Limits{{fiveHour}}) << false << Lines{fiveHourLine};
        // Without limits this mode gives an empty list, where the first row of the table gets two
        // placeholder lines.
        QTest::newRow("Codex without readings") << OptionalLimits() << false << Lines{};
        QTest::newRow("a reset in four days names its weekday")
            << OptionalLimits(Limits{{limitsReading(Window::sevenDay, 3, limitsAt(21, 14), now)}}) << false
            << Lines{{u"Week: 3% used"_qs, u"resets Mon 14:00"_qs}};
    }
    void subscriptionRows()
    {
        QFETCH(OptionalLimits, limits);
        QFETCH(bool, bothWindows);
        QFETCH(Lines, lines);
        const auto rows = bothWindows ? LimitPageText::Rows::bothWindows : LimitPageText::Rows::asReported;
        QCOMPARE(LimitPageText::subscriptionRows(limits, rows, limitsNow()), lines);
    }

    void paceLine_data()
    {
        QTest::addColumn<PaceLevel>("level");
        QTest::addColumn<QString>("word");
        QTest::newRow("use more") << PaceLevel::useMore << u"Use more"_qs;
        QTest::newRow("on track") << PaceLevel::onTrack << u"On track"_qs;
        QTest::newRow("ease off") << PaceLevel::easeOff << u"Ease off"_qs;
        QTest::newRow("brake") << PaceLevel::brake << u"Brake"_qs;
    }
    void paceLine()
    {
        QFETCH(PaceLevel, level);
        QFETCH(QString, word);
        const QString reason = u"42% used, 57% of the week gone"_qs;
        // The extra parentheses are needed: the comma inside the braces would otherwise split the
        // macro's arguments.
        QCOMPARE(LimitPageText::paceLine(PaceReading{level, reason}), (LineText{u"Pace: "_qs + word, reason}));
        // No pace reading means no line, not a line with an empty word.
        QCOMPARE(LimitPageText::paceLine(std::nullopt), std::nullopt);
    }

    void statusLineCommand_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("written");
        QTest::newRow("below home") << u"/home/me/.local/share/Wibbelt/claude-limits.json"_qs
                                    << u"$HOME/.local/share/Wibbelt/claude-limits.json"_qs;
        QTest::newRow("elsewhere") << u"/data/Wibbelt/claude-limits.json"_qs << u"/data/Wibbelt/claude-limits.json"_qs;
        // "/home/meier" begins with the characters of "/home/me", so the home folder may be
        // replaced by $HOME only where a path separator follows it.
        QTest::newRow("a sibling of home is not below it")
            << u"/home/meier/Wibbelt/claude-limits.json"_qs << u"/home/meier/Wibbelt/claude-limits.json"_qs;
    }
    // The expected shell line stamps each reported window with captured_at and lays it over the
    // old file's content, so a window absent from the input keeps its former reading. The result
    // goes to a .tmp file, which replaces the real one only if it is not empty; input without
    // either window therefore leaves the stored readings as they were.
    void statusLineCommand()
    {
        QFETCH(QString, file);
        QFETCH(QString, written);
        // Character for character the line the status-line script needs, with the file it writes.
        const QString expected = u"f=\"%1\"; echo \"$input\" | jq -c --slurpfile old <(cat \"$f\" 2>/dev/null || "
                                 u"echo '{}') '(.rate_limits // {}) | with_entries(select(.key == \"five_hour\" or "
                                 u".key == \"seven_day\") | .value.captured_at = now) as $n | if ($n | length) > 0 "
                                 u"then ($old[0] // {}) + $n else empty end' > \"$f.tmp\" 2>/dev/null && [ -s "
                                 u"\"$f.tmp\" ] && mv \"$f.tmp\" \"$f\""_qs.arg(written);
        QCOMPARE(LimitPageText::statusLineCommand(file, u"/home/me"_qs), expected);
    }
};

// Q_OBJECT is used inside a .cpp file, so the .moc include below has to stay at the end, after the
// class is complete.
TAVRIN_TEST(LimitPageTextTest)

#include "LimitPageTextTest.moc"
