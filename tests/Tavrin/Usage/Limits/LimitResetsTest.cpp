/*
 * Checks the rules and texts of LimitResets directly, without a store or files, against one fixed
 * present moment. Most tests are tables whose rows sit on both sides of a limit: when a drop
 * counts as an early reset, when a reminder for a free reset is due, how the days left are worded.
 * The helpers build readings and saved resets from offsets in seconds, so rows read as distances
 * from that moment. The expected texts depend on the time zone and locale set once before the
 * first test.
 */
#include "Tavrin/Usage/LimitResets.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::LimitResets;
using ClaudeUsage::Limits;
using ClaudeUsage::Reading;
using ClaudeUsage::Window;

namespace {

// Thursday, 2026-12-17 10:00 UTC; the tests run in UTC with US English.
const QDateTime resetsNow = QDateTime(QDate(2026, 12, 17), QTime(10, 0), QTimeZone::utc());
// Fixed so that the reminder keys can be written out in the tables; they carry it in upper case
// and without braces.
const QUuid resetId = QUuid(QStringLiteral("{0F8FAD5B-D9CB-469F-A165-70867728950E}"));

// Both offsets are seconds from `resetsNow`. Without `capturedIn` the reading was taken at that
// very moment, so a later one needs a positive value to count as newer.
Reading resetsReading(Window window, double percent, qint64 resetIn, qint64 capturedIn = 0)
{
    return {window, percent, resetsNow.addSecs(resetIn), resetsNow.addSecs(capturedIn)};
}

// An offset of 0 expires exactly at `resetsNow`, which already counts as expired. A used reset is
// stamped with `resetsNow`.
SavedReset savedReset(const QString& tool, qint64 expiresIn, bool used = false)
{
    return {resetId, tool, resetsNow.addSecs(expiresIn), used ? std::optional(resetsNow) : std::nullopt};
}

} // namespace

class LimitResetsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Texts such as "3:00 PM" and "Sat, Dec 19" hold only in this zone and locale, so both are
        // set before any test formats a date.
        qputenv("TZ", "UTC");
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // An early reset needs all of these: the same window, a newer capture, an earlier value not
    // below 20 %, a drop by half, and an old reset time more than 600 s after the new capture.
    // Each false row breaks one of them.
    void earlyResets_data()
    {
        QTest::addColumn<Reading>("previous");
        QTest::addColumn<Reading>("current");
        QTest::addColumn<bool>("early");
        const qint64 hour = 3600;
        QTest::newRow("40 → 5 an hour before the reset")
            << resetsReading(Window::fiveHour, 40, hour) << resetsReading(Window::fiveHour, 5, 5 * hour, 60) << true;
        // The old reset at 360 s minus the capture at 60 s leaves 300 s, near enough to be the
        // announced reset.
        QTest::newRow("40 → 5 five minutes before: an ordinary reset")
            << resetsReading(Window::fiveHour, 40, 360) << resetsReading(Window::fiveHour, 5, 5 * hour, 60) << false;
        // 661 - 60 = 601 s is just early; the next row, with 660 - 60 = 600 s, is just not.
        QTest::newRow("old reset 601 s after the capture")
            << resetsReading(Window::fiveHour, 40, 661) << resetsReading(Window::fiveHour, 5, 5 * hour, 60) << true;
        QTest::newRow("old reset 600 s after the capture")
            << resetsReading(Window::fiveHour, 40, 660) << resetsReading(Window::fiveHour, 5, 5 * hour, 60) << false;
        // A drop to 0 with 3540 s to go would pass the other conditions; only the low starting
        // value rules it out.
        QTest::newRow("19 → 0: below 20 %") << resetsReading(Window::sevenDay, 19, hour)
                                            << resetsReading(Window::sevenDay, 0, 7 * 24 * hour, 60) << false;
        // Half of 30 is 15: 14 is a reset, the 16 of the next row is not.
        QTest::newRow("30 → 14") << resetsReading(Window::sevenDay, 30, hour)
                                 << resetsReading(Window::sevenDay, 14, 7 * 24 * hour, 60) << true;
        QTest::newRow("30 → 16: not half") << resetsReading(Window::sevenDay, 30, hour)
                                           << resetsReading(Window::sevenDay, 16, 7 * 24 * hour, 60) << false;
        QTest::newRow("60 → 40: not by half")
            << resetsReading(Window::fiveHour, 60, hour) << resetsReading(Window::fiveHour, 40, hour, 60) << false;
        // Both readings were captured at `resetsNow`, so the second is not newer and its lower
        // value is ignored.
        QTest::newRow("the same capture again")
            << resetsReading(Window::fiveHour, 40, hour) << resetsReading(Window::fiveHour, 5, 5 * hour) << false;
        // The earlier readings hold nothing for the five-hour window, so there is no value to
        // compare with.
        QTest::newRow("another window") << resetsReading(Window::sevenDay, 40, hour)
                                        << resetsReading(Window::fiveHour, 5, 5 * hour, 60) << false;
    }
    void earlyResets()
    {
        QFETCH(Reading, previous);
        QFETCH(Reading, current);
        QFETCH(bool, early);
        // The earlier readings are looked up by window, the current ones are passed as a plain
        // list. The result takes the percentage before from the first and the percentage after and
        // the next reset from the second.
        const std::vector<Early> found = LimitResets::early(byWindow(Limits{{previous}}), Limits{{current}});
        const std::vector<Early> expected = early
            ? std::vector{Early{current.window, previous.percent, current.percent, current.resetsAt}}
            : std::vector<Early>{};
        QCOMPARE(found, expected);
    }

    void theEventHasAKeyAndAText()
    {
        // 15:00 UTC today is hour 499311 since 1970, 09:00 on Sunday hour 499377.
        const std::vector<Early> windows{
            {Window::fiveHour, 40.4, 4.6, QDateTime(QDate(2026, 12, 17), QTime(15, 0), QTimeZone::utc())},
            {Window::sevenDay, 62.5, 3, QDateTime(QDate(2026, 12, 20), QTime(9, 0), QTimeZone::utc())}};
        // The key holds the tool in lower case, each window with the hour of its next reset, and
        // the first window's earlier 40.4 % as a whole number.
        QCOMPARE(key(u"Codex"_qs, windows), u"reset:codex:five_hour499311,seven_day499377:40"_qs);
        // Percentages are rounded, 4.6 to 5 and 62.5 to 63, and of the two resets the text names
        // today's at 15:00, not Sunday's.
        QCOMPARE(describe(windows, resetsNow),
                 u"5-hour window 40% \u2192 5%, Week 63% \u2192 3%. Next regular reset 3:00 PM."_qs);
        // Without windows the text is empty, with no sentence about a next reset.
        QCOMPARE(describe({}, resetsNow), QString());
    }

    // `expiry` and `tight` are the keys expected from the two checks; an empty string means no
    // reminder is due.
    void reminders_data()
    {
        QTest::addColumn<SavedReset>("reset");
        QTest::addColumn<Limits>("limits");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QString>("expiry");
        QTest::addColumn<QString>("tight");
        const QString id = u"saved:0F8FAD5B-D9CB-469F-A165-70867728950E"_qs;
        const Limits calm{{resetsReading(Window::fiveHour, 50, 3600)}};
        // The five-hour reset at 11:00 UTC is hour 499307 since 1970.
        const Limits tight{{resetsReading(Window::sevenDay, 89, 86400), resetsReading(Window::fiveHour, 90, 3600)}};
        QTest::newRow("47 h left") << savedReset(u"Claude"_qs, 47 * 3600) << calm << QStringList{} << id + u":expiry"_qs
                                   << QString();
        // 48 hours is the last value inside the expiry period; the row with 49 hours lies outside.
        QTest::newRow("48 h left") << savedReset(u"Claude"_qs, 48 * 3600) << calm << QStringList{} << id + u":expiry"_qs
                                   << QString();
        QTest::newRow("49 h left") << savedReset(u"Claude"_qs, 49 * 3600) << calm << QStringList{} << QString()
                                   << QString();
        QTest::newRow("expiry sent") << savedReset(u"Claude"_qs, 3600) << calm << QStringList{id + u":expiry"_qs}
                                     << QString() << QString();
        // Tight limits and a near expiry would call for both reminders, but a used reset gets
        // neither. The same goes for the expired one below.
        QTest::newRow("used") << savedReset(u"Claude"_qs, 3600, true) << tight << QStringList{} << QString()
                              << QString();
        QTest::newRow("expired") << savedReset(u"Claude"_qs, 0) << tight << QStringList{} << QString() << QString();
        // 90 hours left keeps the expiry reminder out of the way. The weekly 89 % comes first in
        // the list but is under the limit, so the key must name the five-hour window at exactly 90
        // %.
        QTest::newRow("tight at 90") << savedReset(u"Codex"_qs, 90 * 3600) << tight << QStringList{} << QString()
                                     << id + u":five_hour:499307"_qs;
        // The key contains the hour of the window's reset, so having been sent silences this
        // period only; a later reset hour makes another key.
        QTest::newRow("tight sent for this period")
            << savedReset(u"Codex"_qs, 90 * 3600) << tight << QStringList{id + u":five_hour:499307"_qs} << QString()
            << QString();
        QTest::newRow("89.9 is not tight")
            << savedReset(u"Codex"_qs, 90 * 3600) << Limits{{resetsReading(Window::fiveHour, 89.9, 3600)}}
            << QStringList{} << QString() << QString();
    }
    void reminders()
    {
        QFETCH(SavedReset, reset);
        QFETCH(Limits, limits);
        QFETCH(QStringList, sent);
        QFETCH(QString, expiry);
        QFETCH(QString, tight);
        // The two checks are independent and know nothing of each other's result; a missing key
        // becomes the empty string of the table.
        QCOMPARE(dueExpiry(reset, sent, resetsNow).value_or(QString()), expiry);
        QCOMPARE(dueTight(reset, limits, sent, resetsNow).value_or(QString()), tight);
    }

    void reminderTexts_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<bool>("tight");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        // Only the texts for Claude end with this hint; the Codex row expects none.
        const QString hint = u" Use it in Claude \u203a Settings \u203a Usage (not in Claude Code)."_qs;
        QTest::newRow("Claude expiry") << u"Claude"_qs << false << u"Free Claude reset expires soon"_qs
                                       << u"Unused, valid until Sat, Dec 19 10:00 AM."_qs + hint;
        QTest::newRow("Codex expiry: no hint") << u"Codex"_qs << false << u"Free Codex reset expires soon"_qs
                                               << u"Unused, valid until Sat, Dec 19 10:00 AM."_qs;
        QTest::newRow("Claude tight") << u"Claude"_qs << true << u"Your free Claude reset is waiting"_qs
                                      << u"Week: 93% used, regular reset tomorrow 9:30 AM. Your free full reset is "
                                         u"valid until Sat, Dec 19 10:00 AM."_qs
                + hint;
    }
    void reminderTexts()
    {
        QFETCH(QString, tool);
        QFETCH(bool, tight);
        QFETCH(QString, title);
        QFETCH(QString, body);
        // 92.6 % is shown as 93 %. 23.5 hours after Thursday 10:00 is Friday 9:30, hence
        // "tomorrow" though less than a day away.
        const Reading week = resetsReading(Window::sevenDay, 92.6, 23 * 3600 + 1800);
        // The optional reading selects the text: with one it is the tight reminder, without one
        // the expiry reminder. 48 hours from `resetsNow` is the Saturday, 10:00 AM, of the table.
        const auto [shownTitle, shownBody] = savedMessage(savedReset(tool, 48 * 3600),
                                                          tight ? std::optional(week) : std::nullopt, resetsNow);
        QCOMPARE(shownTitle, title);
        QCOMPARE(shownBody, body);
    }

    void daysLeft_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("later today") << resetsNow.addSecs(3600) << u"less than a day left"_qs;
        // A date gone by reads like one later today; no negative count appears.
        QTest::newRow("past") << resetsNow.addDays(-3) << u"less than a day left"_qs;
        // 15 hours after 10:00 is 1:00 the next morning. It counts as one day because the date
        // changes, not because 24 hours pass.
        QTest::newRow("tomorrow morning") << resetsNow.addSecs(15 * 3600) << u"1 day left"_qs;
        QTest::newRow("in three days") << resetsNow.addDays(3) << u"3 days left"_qs;
    }
    void daysLeft()
    {
        QFETCH(QDateTime, date);
        QFETCH(QString, text);
        QCOMPARE(LimitResets::daysLeft(date, resetsNow), text);
    }

    void theSentListKeepsTheLastForty()
    {
        QStringList sent;
        for (int i = 0; i < 45; ++i)
            sent << QString::number(i);
        // 45 old keys and a new one make 46, so the six oldest, "0" to "5", are dropped and "6"
        // comes first.
        const QStringList kept = withSent(sent, {u"new"_qs});
        QCOMPARE(kept.size(), 40);
        QCOMPARE(kept.first(), u"6"_qs);
        QCOMPARE(kept.last(), u"new"_qs);
        // A list below the limit keeps everything, with new keys after the old ones.
        QCOMPARE(withSent({u"a"_qs}, {u"b"_qs}), (QStringList{u"a"_qs, u"b"_qs}));
    }
};

TAVRIN_TEST(LimitResetsTest)

#include "LimitResetsTest.moc"
