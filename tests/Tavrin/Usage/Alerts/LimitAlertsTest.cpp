/*
 * Checks the limit alert functions of ClaudeUsage: the keys that identify a notice, the choice of
 * alerts that are due, the notice texts and the weekly forecasts. Two helpers build readings, one
 * around a fixed reset hour for the keys and one around a fixed afternoon for the forecasts.
 * QtTest calls each slot ending in _data first and then runs the slot of the same name once per
 * row, so column names and types must match the QFETCH lines. Expected times and texts hold only
 * under the locale that initTestCase sets.
 */
#include "Tavrin/Usage/LimitAlerts.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using ClaudeUsage::LimitNotice;
using ClaudeUsage::Limits;
using ClaudeUsage::Outlook;
using ClaudeUsage::Reading;
using ClaudeUsage::Window;

// Registers these types with Qt's metatype system, through which addColumn and QFETCH store and
// check the row cells. The macro specialises a template in the global namespace, so these lines
// have to stay outside the anonymous namespace below.
Q_DECLARE_METATYPE(ClaudeUsage::Reading)
Q_DECLARE_METATYPE(ClaudeUsage::Outlook)
Q_DECLARE_METATYPE(std::optional<ClaudeUsage::Outlook>)
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

// Reset hour 494000 (an instant on the hour, in UTC).
const QDateTime alertReset = QDateTime::fromSecsSinceEpoch(qint64(494000) * 3600, Qt::UTC);

// Thursday, December 17, 2026 at 14:30, local time.
QDateTime alertNow()
{
    // Local time, because the notices print wall clock times: the texts expected below then hold
    // in whatever time zone the machine runs.
    return QDateTime(QDate(2026, 12, 17), QTime(14, 30), Qt::LocalTime);
}

// The default reset gives keys with the hour 494000. Rows about rounding or the next period pass
// their own reset.
Reading alertReading(Window window, double percent, const QDateTime& resetsAt = alertReset)
{
    return {window, percent, resetsAt, resetsAt.addSecs(-3600)};
}

// A seven-day reading `daysIn` days into its week at alertNow(), captured `capturedAgo` seconds before.
Reading weekReading(double percent, double daysIn, qint64 capturedAgo = 3600)
{
    // Reset and capture time derive from one value of now, so the distance between them is exact,
    // which the row captured exactly six hours ago depends on.
    const QDateTime now = alertNow();
    // The position in the week is set only through the reset: 2 days in means a reset 5 days
    // ahead, 6.5 days in means one 12 hours ahead. Working in milliseconds allows fractions of a
    // day.
    const QDateTime resetsAt = now.addMSecs(qint64((7 - daysIn) * 86400000));
    return {Window::sevenDay, percent, resetsAt, now.addSecs(-capturedAgo)};
}

// Joins key and threshold, as in "five_hour:494000:80@80", so that one list comparison covers the
// number of alerts, their order, their keys and their thresholds.
QStringList dueKeys(const std::vector<ClaudeUsage::DueAlert>& due)
{
    QStringList keys;
    for (const ClaudeUsage::DueAlert& alert : due)
        keys << alert.key + u'@' + QString::number(alert.threshold);
    return keys;
}

} // namespace

// The notices' keys, texts and forecasts, with a fixed clock in the en_US locale.
class LimitAlertsTest : public QObject {
    Q_OBJECT
    QLocale m_before;

private Q_SLOTS:
    // QtTest runs this once before the first test. The expected texts need it: "3:05 PM" and "Sun"
    // come from the US English formats.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // m_before was filled when the object was constructed, before initTestCase changed the
    // default, so this gives later tests in the same process their former locale back.
    void cleanupTestCase() { QLocale::setDefault(m_before); }

    void keysNameToolWindowPeriodAndKind_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<Window>("window");
        QTest::addColumn<QDateTime>("resetsAt");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("key");
        QTest::newRow("Claude has no prefix")
            << u"Claude"_qs << Window::fiveHour << alertReset << u"80"_qs << u"five_hour:494000:80"_qs;
        QTest::newRow("Codex is lower-cased with a colon")
            << u"Codex"_qs << Window::sevenDay << alertReset << u"week"_qs << u"codex:seven_day:494000:week"_qs;
        QTest::newRow("only exactly Claude goes without prefix")
            << u"claude"_qs << Window::fiveHour << alertReset << u"eta"_qs << u"claude:five_hour:494000:eta"_qs;
        QTest::newRow("the next five-hour period has its own hour")
            << u"Claude"_qs << Window::fiveHour << alertReset.addSecs(5 * 3600) << u"95"_qs
            << u"five_hour:494005:95"_qs;
        // The reset is rounded to the nearest hour: 1800 s past gives 494000.5 and so 494001,
        // while 1799 s stays at 494000. Small shifts in a reported reset therefore keep the same
        // key, unless they cross the half hour.
        QTest::newRow("half an hour rounds up")
            << u"Claude"_qs << Window::fiveHour << alertReset.addSecs(1800) << u"80"_qs << u"five_hour:494001:80"_qs;
        QTest::newRow("just under half an hour rounds down")
            << u"Claude"_qs << Window::fiveHour << alertReset.addSecs(1799) << u"80"_qs << u"five_hour:494000:80"_qs;
    }
    void keysNameToolWindowPeriodAndKind()
    {
        QFETCH(QString, tool);
        QFETCH(Window, window);
        QFETCH(QDateTime, resetsAt);
        QFETCH(QString, kind);
        QFETCH(QString, key);
        QCOMPARE(ClaudeUsage::alertKey(alertReading(window, 50, resetsAt), tool, kind), key);
    }

    // An outlook that runs out ends in "week" and one with quota to spare in "spare", so the two
    // count as separate notices for the same period. The 40 % and the run-out time do not enter
    // the key.
    void theOutlookAndWarningKeysEndInTheirKind()
    {
        const Reading week = alertReading(Window::sevenDay, 60);
        QCOMPARE(ClaudeUsage::outlookKey(week, Outlook::runsOut(alertNow()), u"Claude"_qs),
                 u"seven_day:494000:week"_qs);
        QCOMPARE(ClaudeUsage::outlookKey(week, Outlook::spare(40), u"Codex"_qs), u"codex:seven_day:494000:spare"_qs);
        QCOMPARE(ClaudeUsage::forecastKey(alertReading(Window::fiveHour, 60), u"Codex"_qs),
                 u"codex:five_hour:494000:eta"_qs);
    }

    void dueAlertsGiveTheHighestThresholdNotYetSent_data()
    {
        QTest::addColumn<double>("fiveHour");
        QTest::addColumn<double>("sevenDay");
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QStringList>("due");
        const QStringList none;
        QTest::newRow("79.9 % is not yet tight") << 79.9 << 10.0 << u"Claude"_qs << none << none;
        QTest::newRow("80 % reaches the first threshold")
            << 80.0 << 10.0 << u"Claude"_qs << none << QStringList{u"five_hour:494000:80@80"_qs};
        QTest::newRow("a jump to 96 % gives only the 95 notice")
            << 96.0 << 10.0 << u"Claude"_qs << none << QStringList{u"five_hour:494000:95@95"_qs};
        // At 97 % the highest threshold reached is 95, and its key is already in the sent list.
        // The choice stops there and does not fall back to 80, although the key for 80 was not
        // sent.
        QTest::newRow("95 sent: the 80 never comes late")
            << 97.0 << 10.0 << u"Claude"_qs << QStringList{u"five_hour:494000:95"_qs} << none;
        QTest::newRow("80 sent: nothing more below 95")
            << 90.0 << 10.0 << u"Claude"_qs << QStringList{u"five_hour:494000:80"_qs} << none;
        QTest::newRow("80 sent, now 95") << 95.0 << 10.0 << u"Claude"_qs << QStringList{u"five_hour:494000:80"_qs}
                                         << QStringList{u"five_hour:494000:95@95"_qs};
        QTest::newRow("both windows, in reading order")
            << 85.0 << 99.0 << u"Claude"_qs << none
            << QStringList{u"five_hour:494000:80@80"_qs, u"seven_day:494000:95@95"_qs};
        // The sent key has no prefix and so belongs to Claude. The Codex key differs by its
        // prefix, and its notice at 80 is still due.
        QTest::newRow("Codex's key does not collide with Claude's")
            << 85.0 << 10.0 << u"Codex"_qs << QStringList{u"five_hour:494000:80"_qs}
            << QStringList{u"codex:five_hour:494000:80@80"_qs};
    }
    void dueAlertsGiveTheHighestThresholdNotYetSent()
    {
        QFETCH(double, fiveHour);
        QFETCH(double, sevenDay);
        QFETCH(QString, tool);
        QFETCH(QStringList, sent);
        QFETCH(QStringList, due);
        const Limits limits{{alertReading(Window::fiveHour, fiveHour), alertReading(Window::sevenDay, sevenDay)}};
        const auto alerts = ClaudeUsage::dueAlerts(limits, sent, tool);
        // The comparison covers empty results too. The loop after it checks that no alert carries
        // a threshold above its own reading, as when 96 % gives 95.
        QCOMPARE(dueKeys(alerts), due);
        for (const auto& alert : alerts)
            QVERIFY(alert.reading.percent >= alert.threshold);
    }

    void thresholdNoticeTexts_data()
    {
        QTest::addColumn<Reading>("reading");
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        const QDateTime now = alertNow();
        QTest::newRow("95 % is almost reached")
            << Reading{Window::fiveHour, 95, now.addSecs(35 * 60), now} << u"Claude"_qs
            << u"Claude limit almost reached"_qs << u"5-hour window: 95% used, resets 3:05 PM."_qs;
        // The title follows the raw percentage and the body the rounded one: 94.6 is below 95 and
        // keeps the milder title, yet prints as 95%. Choosing the title from the rounded number
        // would break this row.
        QTest::newRow("94.6 % is still tight but shows 95 %")
            << Reading{Window::fiveHour, 94.6, now.addSecs(35 * 60), now} << u"Claude"_qs
            << u"Claude limit getting tight"_qs << u"5-hour window: 95% used, resets 3:05 PM."_qs;
        QTest::newRow("a week resetting tomorrow")
            << Reading{Window::sevenDay, 80.4, now.addDays(1), now} << u"Codex"_qs << u"Codex limit getting tight"_qs
            << u"Week: 80% used, resets tomorrow 2:30 PM."_qs;
        // The reset falls on Sunday at 13:30, so the weekday is named where the row above says
        // "tomorrow". 99.5 rounds up to 100%.
        QTest::newRow("a week resetting in three days")
            << Reading{Window::sevenDay, 99.5, now.addDays(3).addSecs(-3600), now} << u"Claude"_qs
            << u"Claude limit almost reached"_qs << u"Week: 100% used, resets Sun 1:30 PM."_qs;
    }
    void thresholdNoticeTexts()
    {
        QFETCH(Reading, reading);
        QFETCH(QString, tool);
        QFETCH(QString, title);
        QFETCH(QString, body);
        // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so
        // the comma between title and body would otherwise split the macro argument.
        QCOMPARE(ClaudeUsage::message(reading, tool, alertNow()), (LimitNotice{title, body}));
    }

    // The title rounds the minutes to the nearest five with a floor of five: 7.4 / 5 = 1.48 gives
    // 5, 7.5 / 5 = 1.5 gives 10, and 0 is lifted to 5.
    void earlyWarningTexts_data()
    {
        QTest::addColumn<double>("minutes");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("full");
        QTest::newRow("2 minutes show as 5") << 2.0 << u"Claude limit reached in about 5 min"_qs << u"2:32 PM"_qs;
        QTest::newRow("0 minutes show as 5") << 0.0 << u"Claude limit reached in about 5 min"_qs << u"2:30 PM"_qs;
        QTest::newRow("7.4 minutes round down to 5")
            << 7.4 << u"Claude limit reached in about 5 min"_qs << u"2:37 PM"_qs;
        QTest::newRow("7.5 minutes round up to 10")
            << 7.5 << u"Claude limit reached in about 10 min"_qs << u"2:37 PM"_qs;
        // Halves round up, 12.5 / 5 = 2.5 giving 15. The clock time in the body drops its seconds
        // instead: 14:30 plus 12.5 minutes is 14:42:30 and prints as 2:42 PM.
        QTest::newRow("12.5 minutes show as 15") << 12.5 << u"Claude limit reached in about 15 min"_qs << u"2:42 PM"_qs;
        QTest::newRow("the full time uses the unrounded minutes")
            << 42.0 << u"Claude limit reached in about 40 min"_qs << u"3:12 PM"_qs;
    }
    void earlyWarningTexts()
    {
        QFETCH(double, minutes);
        QFETCH(QString, title);
        QFETCH(QString, full);
        const QDateTime now = alertNow();
        // 71.6 prints as 72%, and the reset three hours ahead gives the fixed 5:30 PM in the body,
        // so only the full time varies between rows.
        const Reading reading{Window::fiveHour, 71.6, now.addSecs(3 * 3600), now};
        const LimitNotice notice = ClaudeUsage::forecastMessage(reading, minutes, u"Claude"_qs, now);
        QCOMPARE(notice.title, title);
        QCOMPARE(notice.body,
                 u"5-hour window: 72% used — at this pace full around "_qs + full
                     + u", resets only 5:30 PM. Save what is running now."_qs);
    }

    void weekProjection_data()
    {
        QTest::addColumn<Reading>("reading");
        QTest::addColumn<std::optional<int>>("projection");
        // The projection is the percentage divided by the elapsed share of the week: 50 / (3.5 /
        // 7) = 100. Time elapsed runs up to now and not to the capture an hour earlier, which
        // would give about 101.
        QTest::newRow("50 % three and a half days in reaches 100") << weekReading(50, 3.5) << std::optional<int>(100);
        QTest::newRow("20 % two days in reaches 70") << weekReading(20, 2) << std::optional<int>(70);
        QTest::newRow("a tenth of the week in projects") << weekReading(5, 0.7) << std::optional<int>(50);
        // Half a day is 0.5 / 7, about 7 % of the week, and too short a base to project from. The
        // row above sits right at the tenth that is enough.
        QTest::newRow("half a day in is too early") << weekReading(10, 0.5) << std::optional<int>();
        QTest::newRow("a five-hour reading has none")
            << Reading{Window::fiveHour, 50, alertNow().addSecs(3600), alertNow()} << std::optional<int>();
        QTest::newRow("a reset already past has none")
            << Reading{Window::sevenDay, 50, alertNow().addSecs(-60), alertNow()} << std::optional<int>();
    }
    void weekProjection()
    {
        QFETCH(Reading, reading);
        QFETCH(std::optional<int>, projection);
        QCOMPARE(ClaudeUsage::weekProjection(reading, alertNow()), projection);
    }

    void weekOutlook_data()
    {
        QTest::addColumn<Reading>("reading");
        QTest::addColumn<std::optional<Outlook>>("outlook");
        const QDateTime now = alertNow();
        const Reading sixty = weekReading(60, 2);
        // Two days of the week took 60 %: full after 10/3 days.
        const QDateTime weekStart = sixty.resetsAt.addDays(-7);
        // 2 days * 100 / 60 is 288000000 ms, or 80 hours after the start of the week. The cast to
        // qint64 comes before the multiplication by 100, whose result of 17280000000 would not fit
        // into 32 bits.
        QTest::newRow("60 % two days in runs out after 3.33 days")
            << sixty << std::optional(Outlook::runsOut(weekStart.addMSecs(qint64(2 * 86400000) * 100 / 60)));
        // The pace alone would project 350 %, so it is the short time elapsed that holds the
        // warning back.
        QTest::newRow("50 % one day in: too early to run out") << weekReading(50, 1) << std::optional<Outlook>();
        // 20 % in 1.5 days projects to about 93 %, short of a full window, and the last day, when
        // spare quota is reported, is still far off.
        QTest::newRow("20 % is too little to run out") << weekReading(20, 1.5) << std::optional<Outlook>();
        // 86 % after six days: full after 6.977 days, 33 minutes before the reset.
        QTest::newRow("full within the last hour is no warning") << weekReading(86, 6) << std::optional<Outlook>();
        // 30 * 7 / 6.5 is about 32 % at the reset, which leaves 68.
        QTest::newRow("30 % after 6.5 days captured an hour ago leaves 68 % spare")
            << weekReading(30, 6.5) << std::optional(Outlook::spare(68));
        // Same pace and same position in the week, so only the age of the reading silences the
        // outlook. The limit is six hours inclusive, as the next row shows.
        QTest::newRow("the same captured seven hours ago says nothing")
            << weekReading(30, 6.5, 7 * 3600) << std::optional<Outlook>();
        QTest::newRow("captured exactly six hours ago still counts")
            << weekReading(30, 6.5, 6 * 3600) << std::optional(Outlook::spare(68));
        // About 88 % would stay unused, but 1.1 days remain and the notice waits until no more
        // than one is left.
        QTest::newRow("spare only on the last day") << weekReading(10, 5.9) << std::optional<Outlook>();
        // 67 * 7 / 6.5 is about 72 %, leaving 28 and missing the minimum of 30.
        QTest::newRow("less than 30 % spare says nothing") << weekReading(67, 6.5) << std::optional<Outlook>();
        QTest::newRow("a full window has no outlook") << weekReading(100, 3) << std::optional<Outlook>();
        QTest::newRow("a five-hour reading has none")
            << Reading{Window::fiveHour, 90, now.addSecs(3600), now} << std::optional<Outlook>();
        QTest::newRow("a reset already past has none")
            << Reading{Window::sevenDay, 10, now.addSecs(-1), now} << std::optional<Outlook>();
    }
    void weekOutlook()
    {
        QFETCH(Reading, reading);
        QFETCH(std::optional<Outlook>, outlook);
        const std::optional<Outlook> given = ClaudeUsage::weekOutlook(reading, alertNow());
        // QCOMPARE leaves the function when it fails, so this line has to come before the block
        // below: given is dereferenced there only once both are known to hold a value.
        QCOMPARE(given.has_value(), outlook.has_value());
        if (outlook) {
            QCOMPARE(int(given->kind), int(outlook->kind));
            QCOMPARE(given->unused, outlook->unused);
            // Compared in whole seconds, so a difference in milliseconds within the same second
            // does not matter.
            QCOMPARE(given->at.toSecsSinceEpoch(), outlook->at.toSecsSinceEpoch());
        }
    }

    void outlookTexts_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<Outlook>("outlook");
        QTest::addColumn<bool>("pullsForward");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        const QDateTime now = alertNow();
        QTest::newRow("runs out")
            << u"Claude"_qs << Outlook::runsOut(now.addSecs(3 * 3600)) << false << u"Claude week will not last"_qs
            << u"At this pace the weekly limit is full around 5:30 PM, and resets only Sat 9:00 AM (60% used). "
               "Slow down or move big work to after the reset."_qs;
        // The spare figure is printed as the outlook carries it, not recomputed from the reading.
        // The closing sentence about pulling analyses forward appears only when pullsForward is
        // true, as the Codex row shows.
        QTest::newRow("spare, pulled forward")
            << u"Claude"_qs << Outlook::spare(68) << true << u"Claude quota going unused"_qs
            << u"The week ends Sat 9:00 AM, only 60% used — at this pace about 68% stays unused. "
               "Tavrin pulls its own due analyses forward."_qs;
        QTest::newRow("spare, nothing pulled forward")
            << u"Codex"_qs << Outlook::spare(31) << false << u"Codex quota going unused"_qs
            << u"The week ends Sat 9:00 AM, only 60% used — at this pace about 31% stays unused."_qs;
    }
    void outlookTexts()
    {
        QFETCH(QString, tool);
        QFETCH(Outlook, outlook);
        QFETCH(bool, pullsForward);
        QFETCH(QString, title);
        QFETCH(QString, body);
        const QDateTime now = alertNow();
        // 59.5 rounds to the 60% in the bodies. The reset is a Saturday, two days after the fixed
        // Thursday, so it is named by weekday, while the run-out time later the same day prints
        // without one.
        const Reading reading{Window::sevenDay, 59.5, QDateTime(QDate(2026, 12, 19), QTime(9, 0), Qt::LocalTime), now};
        QCOMPARE(ClaudeUsage::outlookMessage(reading, outlook, tool, pullsForward, now), (LimitNotice{title, body}));
    }
};

// The class with Q_OBJECT is defined in a source file, so its moc output is included here, after
// the definition. QtTest finds the private slots through that generated code.
TAVRIN_TEST(LimitAlertsTest)
#include "LimitAlertsTest.moc"
