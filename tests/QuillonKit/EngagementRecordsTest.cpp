/*
 * Checks what is shown to a user about reports and rewards: the local day, the daily briefing,
 * news drawn from notifications, sums of money and the thanks after a submission. Tables of rows
 * feed functions that take their moment and calendar as arguments, so the machine's own time zone
 * does not matter. The seen ids and the briefing gate keep their state in a Defaults store, and
 * those tests take a fresh domain. The texts follow one pinned language, set to English before
 * every row and released after it.
 */
#include "QuillonKit/Money/QVNMoneyDigest.h"
#include "QuillonKit/Overlay/QVNBugNews.h"
#include "QuillonKit/Overlay/QVNDailyBriefingGate.h"
#include "QuillonKit/QVNL10n.h"
#include "QuillonKit/QVNLocalDay.h"
#include "QuillonKit/Reports/QVNSubmitThanks.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QJsonArray>
#include <QtTest>

using namespace tavrin::quillon;
using tavrin::Defaults;
using tavrin::LocalCalendar;

using NotificationData = std::optional<std::map<QString, AnyCodable>>;
// QTest columns need a registered type, and this must stand at global scope before the first use.
// The alias is needed because the comma in the map type would split the macro's argument.
Q_DECLARE_METATYPE(NotificationData)

namespace {

// On the March 2025 dates used below Berlin is one hour ahead of UTC; summer time starts later, on
// 30 March.
const QTimeZone berlin(QByteArrayLiteral("Europe/Berlin"));

LocalCalendar berlinCalendar()
{
    // Names Sunday, yet the digest's Monday row expects a week that starts on Monday: the digest
    // must not take its week from here.
    return LocalCalendar{berlin, Qt::Sunday};
}

QDateTime inBerlin(int year, int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), berlin);
}

QvnNotification typedNotification(const QString& type, NotificationData data,
                                  std::optional<QString> body = u"„Crash when saving“ is fixed"_qs, bool read = false)
{
    QvnNotification one;
    one.id = u"n-1"_qs;
    one.type = type;
    // Padded with blanks, so the rows that fall back to the title also check that it is trimmed.
    one.title = u"  Your report  "_qs;
    one.body = std::move(body);
    one.isRead = read;
    one.data = std::move(data);
    return one;
}

// Called by the _data functions. Inside notificationsBecomeNews() the fetched column of the same
// name hides it.
std::map<QString, AnyCodable> status(const QString& value)
{
    return {{u"status"_qs, AnyCodable(value)}};
}

// A missing date is passed on as missing, not as an invalid QDateTime, which the rows without a
// date rely on. In the digest test a fetched column hides this function.
QVNMoneyEntry entry(const QString& kind, const QString& state, qint64 cents, std::optional<QDateTime> created)
{
    QVNMoneyEntry one;
    one.kind = kind;
    one.status = state;
    one.amountCents = cents;
    one.createdAt = std::move(created);
    return one;
}

} // namespace

class EngagementRecordsTest : public QObject {
    Q_OBJECT

    int m_domain = 0;
    // Counts up for as long as the test object lives, giving test.engagement.1, then .2, so one
    // test's stored values never reach another.
    Defaults freshDefaults() { return Defaults(u"test.engagement."_qs + QString::number(++m_domain)); }

private Q_SLOTS:
    void init() { QVNL10n::pinned() = QVNLanguage::en; }
    // Runs after failed tests too, so a language pinned by a German row does not leak into other
    // test classes.
    void cleanup() { QVNL10n::pinned() = std::nullopt; }

    void theDayIsTheLocalOne_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("day");
        QTest::newRow("late evening in Berlin is still that day") << inBerlin(2025, 3, 7, 23, 30) << u"2025-03-07"_qs;
        // 23:30 UTC on 6 March is 00:30 on 7 March in Berlin, so taking the date from the moment
        // as stored would give the wrong day.
        QTest::newRow("just after midnight, UTC still the day before")
            << QDateTime(QDate(2025, 3, 6), QTime(23, 30), QTimeZone::utc()) << u"2025-03-07"_qs;
        QTest::newRow("a year below 1000 is padded") << inBerlin(999, 1, 2, 12) << u"0999-01-02"_qs;
    }
    void theDayIsTheLocalOne()
    {
        QFETCH(QDateTime, moment);
        QFETCH(QString, day);
        QCOMPARE(qvnLocalDay(moment, berlinCalendar()), day);
    }

    void seenIdsKeepTheNewestFiftyAndWriteOnlyOnChange()
    {
        Defaults defaults = freshDefaults();
        QVNSeenIds seen(u"qvn_bug_news_bannered"_qs, defaults);
        QStringList many;
        for (int i = 1; i <= 55; ++i)
            many.append(u"id-"_qs + QString::number(i));
        seen.add(many);
        // Of 55 ids the five oldest go, so the list starts at id-6 and keeps the order of adding.
        QCOMPARE(seen.ids(), many.mid(5));
        // A second object on the same key sees the same list, so it was saved and not merely held
        // in memory.
        QCOMPARE(QVNSeenIds(u"qvn_bug_news_bannered"_qs, defaults).ids(), many.mid(5));

        // Known ids only: nothing is written, so a value put there meanwhile stays.
        defaults.setValue(u"qvn_bug_news_bannered"_qs, QJsonArray{u"other"_qs});
        // These are the newest and the oldest id still kept. The object checks them against the
        // list it holds; had it read the store again, both would have looked new and "other" would
        // have been overwritten.
        seen.add({u"id-55"_qs, u"id-6"_qs});
        QCOMPARE(defaults.value(u"qvn_bug_news_bannered"_qs), QJsonValue(QJsonArray{u"other"_qs}));
        // The same new id twice in one call must be entered once.
        seen.add({u"x"_qs, u"x"_qs});
        QCOMPARE(seen.ids().last(), u"x"_qs);
        QCOMPARE(seen.ids().count(u"x"_qs), 1);
    }

    void aWronglyTypedListReadsAsEmpty_data()
    {
        QTest::addColumn<QJsonValue>("stored");
        QTest::newRow("text") << QJsonValue(u"a"_qs);
        // One entry that is no text makes the whole list read as empty; the "a" before it is not
        // rescued.
        QTest::newRow("mixed array") << QJsonValue(QJsonArray{u"a"_qs, 3});
    }
    void aWronglyTypedListReadsAsEmpty()
    {
        QFETCH(QJsonValue, stored);
        Defaults defaults = freshDefaults();
        defaults.setValue(u"k"_qs, stored);
        QVERIFY(QVNSeenIds(u"k"_qs, defaults).ids().isEmpty());
    }

    void theBriefingIsDueOncePerDayAndForNewNews()
    {
        Defaults defaults = freshDefaults();
        QDateTime now = inBerlin(2025, 3, 7, 9);
        // The clock lambda refers to now, so assigning to now moves the gate's time without
        // building a new gate.
        QVNDailyBriefingGate gate(
            defaults, [&now] { return now; }, berlinCalendar);
        // No day has been stored yet, so the briefing is due even without any news.
        QVERIFY(gate.isDue({}));
        gate.remember({u"a"_qs});
        QCOMPARE(defaults.value(u"qvn_daily_briefing_day"_qs), QJsonValue(u"2025-03-07"_qs));
        QCOMPARE(defaults.value(u"qvn_daily_briefing_seen_news"_qs), QJsonValue(QJsonArray{u"a"_qs}));
        // Once today is remembered, only an id not yet seen makes the briefing due: "a" alone does
        // not, "b" beside it does, and an empty list does not.
        QVERIFY(!gate.isDue({u"a"_qs}));
        QVERIFY(gate.isDue({u"a"_qs, u"b"_qs}));
        QVERIFY(!gate.isDue({}));

        // A relaunch the same day remembers; the next local day it is due again.
        now = inBerlin(2025, 3, 7, 23, 59);
        // A second gate on the same store plays the relaunch. It can know the day and the seen
        // news only from what remember() saved.
        QVNDailyBriefingGate relaunched(
            defaults, [&now] { return now; }, berlinCalendar);
        QVERIFY(!relaunched.isDue({u"a"_qs}));
        // Two minutes have passed, not a day: the change of the local date counts, not the hours
        // since the last briefing.
        now = inBerlin(2025, 3, 8, 0, 1);
        QVERIFY(relaunched.isDue({}));
    }

    void notificationsBecomeNews_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<NotificationData>("data");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("status"); // empty: no news
        QTest::addColumn<bool>("retest");
        QTest::newRow("fixed") << u"bug_status"_qs << std::optional(status(u"fixed"_qs)) << false << u"fixed"_qs
                               << true;
        // "seen" and "under_review" both become underReview, and neither asks for a retest.
        QTest::newRow("seen") << u"bug_status"_qs << std::optional(status(u"seen"_qs)) << false << u"underReview"_qs
                              << false;
        QTest::newRow("under_review") << u"bug_status"_qs << std::optional(status(u"under_review"_qs)) << false
                                      << u"underReview"_qs << false;
        QTest::newRow("rejected") << u"bug_status"_qs << std::optional(status(u"rejected"_qs)) << false
                                  << u"rejected"_qs << false;
        QTest::newRow("read") << u"bug_status"_qs << std::optional(status(u"fixed"_qs)) << true << QString() << false;
        // A status that is not known gives no news at all; it is not passed on as it came.
        QTest::newRow("unknown status") << u"bug_status"_qs << std::optional(status(u"closed"_qs)) << false << QString()
                                        << false;
        QTest::newRow("status not text") << u"bug_status"_qs
                                         << std::optional(
                                                std::map<QString, AnyCodable>{{u"status"_qs, AnyCodable(qint64(3))}})
                                         << false << QString() << false;
        QTest::newRow("no data") << u"bug_status"_qs << NotificationData() << false << QString() << false;
        // A reward that names a bug reads as fixed, but without the request to retest that a fixed
        // status brings.
        QTest::newRow("reward for a bug")
            << u"reward"_qs << std::optional(std::map<QString, AnyCodable>{{u"bugId"_qs, AnyCodable(qint64(12))}})
            << false << u"fixed"_qs << false;
        // For a reward the bugId decides. The status "fixed" in its data does not make it news.
        QTest::newRow("reward without bug")
            << u"reward"_qs << std::optional(status(u"fixed"_qs)) << false << QString() << false;
        QTest::newRow("other type") << u"message"_qs << std::optional(status(u"fixed"_qs)) << false << QString()
                                    << false;
    }
    void notificationsBecomeNews()
    {
        QFETCH(QString, type);
        QFETCH(NotificationData, data);
        QFETCH(bool, read);
        QFETCH(QString, status);
        QFETCH(bool, retest);
        const std::vector<QVNBugNews> news = QVNBugNews::from(
            {typedNotification(type, data, u"„Crash when saving“ is fixed"_qs, read)});
        if (status.isEmpty()) {
            QVERIFY(news.empty());
            return;
        }
        QCOMPARE(news.size(), size_t(1));
        // Compares the whole record: the id comes from the notification, and the title is the part
        // of the body within quotes.
        QCOMPARE(news.front(), (QVNBugNews{u"n-1"_qs, status, u"Crash when saving"_qs, retest}));
    }

    // The title is looked for in three steps: the first quoted part that is not empty, then the
    // whole body, then the notification's own title. Each is trimmed, and a body of blanks counts
    // as none.
    void theTitleIsTheQuotedPart_data()
    {
        QTest::addColumn<std::optional<QString>>("body");
        QTest::addColumn<QString>("title");
        QTest::newRow("low and high quotes") << std::optional(u"„Login button“ gets stuck"_qs) << u"Login button"_qs;
        QTest::newRow("ASCII quotes, inner blanks")
            << std::optional(u"Your bug \" Save fails \" was seen"_qs) << u"Save fails"_qs;
        QTest::newRow("first of two") << std::optional(u"\"One\" and \"Two\""_qs) << u"One"_qs;
        QTest::newRow("no quotes") << std::optional(u"  Thanks for the report \n"_qs) << u"Thanks for the report"_qs;
        // With nothing between the quotes the second step applies, and the body is kept along with
        // its quote marks.
        QTest::newRow("empty quotes are none") << std::optional(u"\"\" left"_qs) << u"\"\" left"_qs;
        QTest::newRow("empty body") << std::optional(u"  "_qs) << u"Your report"_qs;
        QTest::newRow("no body") << std::optional<QString>() << u"Your report"_qs;
    }
    void theTitleIsTheQuotedPart()
    {
        QFETCH(std::optional<QString>, body);
        QFETCH(QString, title);
        QCOMPARE(QVNBugNews::bugTitle(typedNotification(u"bug_status"_qs, std::nullopt, body)), title);
    }

    // The plain line and the banner line differ only when a retest is wanted; the banner then adds
    // the request.
    void newsLines_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("retest");
        QTest::addColumn<bool>("german");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("banner");
        QTest::newRow("fixed, retest") << u"fixed"_qs << true << false << u"Fixed: Crash"_qs
                                       << u"Fixed: Crash \u2014 please give it a quick retest"_qs;
        QTest::newRow("fixed, German") << u"fixed"_qs << true << true << u"Behoben: Crash"_qs
                                       << u"Behoben: Crash \u2014 bitte kurz nachtesten"_qs;
        QTest::newRow("reward") << u"fixed"_qs << false << false << u"Fixed: Crash"_qs << u"Fixed: Crash"_qs;
        QTest::newRow("verified") << u"verified"_qs << false << false << u"Confirmed fixed: Crash"_qs
                                  << u"Confirmed fixed: Crash"_qs;
        QTest::newRow("duplicate") << u"duplicate"_qs << false << true << u"War schon gemeldet: Crash"_qs
                                   << u"War schon gemeldet: Crash"_qs;
        QTest::newRow("accepted") << u"accepted"_qs << false << false << u"Accepted: Crash"_qs << u"Accepted: Crash"_qs;
        // The status is spelled as the news holds it, underReview, not under_review as in the
        // notification's data.
        QTest::newRow("under review") << u"underReview"_qs << false << false << u"Being looked at: Crash"_qs
                                      << u"Being looked at: Crash"_qs;
        QTest::newRow("rejected") << u"rejected"_qs << false << true << u"Nicht übernommen: Crash"_qs
                                  << u"Nicht übernommen: Crash"_qs;
    }
    void newsLines()
    {
        QFETCH(QString, status);
        QFETCH(bool, retest);
        QFETCH(bool, german);
        QFETCH(QString, line);
        QFETCH(QString, banner);
        // Overrides the English set by init(). It must come before line() and bannerLine() are
        // called, as they pick their words by the pinned language.
        QVNL10n::pinned() = german ? QVNLanguage::de : QVNLanguage::en;
        const QVNBugNews news{u"n"_qs, status, u"Crash"_qs, retest};
        QCOMPARE(news.line(), line);
        QCOMPARE(news.bannerLine(), banner);
    }

    void moneyDigestCountsYesterdayAndTheWeek_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QVNMoneyEntry>("entry");
        QTest::addColumn<QList<qint64>>("sums"); // yesterday released, in review, week released, in review, held
        const std::optional<QDateTime> sundayAfternoon = inBerlin(2025, 3, 9, 15);
        const std::optional<QDateTime> tuesdayAfternoon = inBerlin(2025, 3, 11, 15);
        const QDateTime monday = inBerlin(2025, 3, 10, 10);
        const QDateTime wednesday = inBerlin(2025, 3, 12, 10);
        // Yesterday is Sunday 9 March and the week starts on Monday 10 March, so the 300 cents
        // count for yesterday and not for the week.
        QTest::newRow("Monday: yesterday lies in last week")
            << monday << entry(u"time"_qs, u"approved"_qs, 300, sundayAfternoon) << QList<qint64>{300, 0, 0, 0, 0};
        // "transferred" counts as released, just like "approved" and "processing" in the other
        // rows.
        QTest::newRow("Wednesday: yesterday counts in both")
            << wednesday << entry(u"time"_qs, u"transferred"_qs, 300, tuesdayAfternoon)
            << QList<qint64>{300, 0, 300, 0, 0};
        QTest::newRow("in review") << wednesday << entry(u"bug_bonus"_qs, u"review"_qs, 400, tuesdayAfternoon)
                                   << QList<qint64>{0, 400, 0, 400, 0};
        // The entry lies almost 14 hours after now. The week reaches to the end of today, not just
        // to the present moment.
        QTest::newRow("later today counts in the week")
            << wednesday << entry(u"time"_qs, u"processing"_qs, 50, inBerlin(2025, 3, 12, 23, 59))
            << QList<qint64>{0, 0, 50, 0, 0};
        // Midnight itself belongs to the next day, so this is the first moment left out.
        QTest::newRow("tomorrow does not")
            << wednesday << entry(u"time"_qs, u"approved"_qs, 50, inBerlin(2025, 3, 13, 0, 0))
            << QList<qint64>{0, 0, 0, 0, 0};
        // The held sum needs no date, whereas an approved entry without one cannot be placed in a
        // day or week and is skipped.
        QTest::newRow("held start bonus without date")
            << wednesday << entry(u"start_bonus"_qs, u"held"_qs, 500, std::nullopt) << QList<qint64>{0, 0, 0, 0, 500};
        // Held money is summed for the start bonus alone, and it does not show up as in review
        // either.
        QTest::newRow("held other kind is skipped")
            << wednesday << entry(u"time"_qs, u"held"_qs, 500, tuesdayAfternoon) << QList<qint64>{0, 0, 0, 0, 0};
        QTest::newRow("no date") << wednesday << entry(u"time"_qs, u"approved"_qs, 70, std::nullopt)
                                 << QList<qint64>{0, 0, 0, 0, 0};
        // 23:30 UTC on 10 March is 00:30 on 11 March in Berlin, which is yesterday as seen from 12
        // March. By the UTC date it would fall a day too early and the first sum would be 0.
        QTest::newRow("created in UTC, yesterday in Berlin")
            << wednesday
            << entry(u"time"_qs, u"approved"_qs, 90, QDateTime(QDate(2025, 3, 10), QTime(23, 30), QTimeZone::utc()))
            << QList<qint64>{90, 0, 90, 0, 0};
    }
    void moneyDigestCountsYesterdayAndTheWeek()
    {
        QFETCH(QDateTime, now);
        QFETCH(QVNMoneyEntry, entry);
        QFETCH(QList<qint64>, sums);
        QVNMoney money;
        // Needed for the false in the expected digest: money whose mode is left unset counts as
        // play money, as the next test shows.
        money.mode = u"real"_qs;
        money.entries = {entry};
        const QVNMoneyDigest digest = QVNMoneyDigest::from(money, now, berlinCalendar());
        QCOMPARE(digest, (QVNMoneyDigest{false, sums[0], sums[1], sums[2], sums[3], sums[4]}));
        // The held sum is left out on purpose: the row with 500 cents held and nothing else
        // expects no activity.
        QCOMPARE(digest.hasActivity(), sums[0] + sums[1] + sums[2] + sums[3] > 0);
    }

    void playMoneyIsNoted()
    {
        QVNMoney money;
        QVERIFY(QVNMoneyDigest::from(money, inBerlin(2025, 3, 12, 10), berlinCalendar()).isPlayMoney);
    }

    void splitText_data()
    {
        QTest::addColumn<qint64>("released");
        QTest::addColumn<qint64>("inReview");
        QTest::addColumn<bool>("german");
        QTest::addColumn<std::optional<QString>>("text");
        QTest::newRow("nothing") << qint64(0) << qint64(0) << false << std::optional<QString>();
        // Amounts below zero are treated like zero, and with neither part to show there is no text
        // at all, not an empty one.
        QTest::newRow("negative is nothing") << qint64(-5) << qint64(-5) << false << std::optional<QString>();
        QTest::newRow("released") << qint64(1250) << qint64(0) << false << std::optional(u"€12.50 released"_qs);
        // The amounts are in cents, so 1250 gives 12.50. The middle dot appears only between two
        // parts; a part of zero is dropped along with it.
        QTest::newRow("both") << qint64(1250) << qint64(400) << false
                              << std::optional(u"€12.50 released \u00B7 €4.00 in review"_qs);
        // German puts the sign after the number with a no-break space, so an ordinary blank there
        // would fail the comparison.
        QTest::newRow("both, German") << qint64(1250) << qint64(400) << true
                                      << std::optional(u"12,50\u00A0€ freigegeben \u00B7 4,00\u00A0€ in Prüfung"_qs);
    }
    void splitText()
    {
        QFETCH(qint64, released);
        QFETCH(qint64, inReview);
        QFETCH(bool, german);
        QFETCH(std::optional<QString>, text);
        QVNL10n::pinned() = german ? QVNLanguage::de : QVNLanguage::en;
        QCOMPARE(QVNMoneyDigest::split(released, inReview), text);
    }

    void thanks_data()
    {
        QTest::addColumn<std::optional<QString>>("handle");
        QTest::addColumn<bool>("queued");
        QTest::addColumn<bool>("bug");
        QTest::addColumn<bool>("reward");
        QTest::addColumn<bool>("german");
        QTest::addColumn<QString>("text");
        // An empty handle is treated like a missing one, so no stray comma follows "Thanks".
        QTest::newRow("arrived, empty handle")
            << std::optional(QString()) << false << false << false << false
            << u"Thanks \u2014 it arrived. You'll hear from us as soon as someone looks at it."_qs;
        // Bug and reward are both set here, yet the text speaks only of saving: a report still
        // waiting on the device promises nothing about its reward.
        QTest::newRow("queued wins")
            << std::optional(u"kestrel"_qs) << true << true << true << false
            << u"Thanks, kestrel \u2014 saved on this device. It will be sent as soon as you are online again."_qs;
        QTest::newRow("queued, German")
            << std::optional<QString>() << true << false << false << true
            << u"Danke \u2014 ist auf diesem Gerät gespeichert und wird gesendet, sobald du wieder online bist."_qs;
        QTest::newRow("bug with reward")
            << std::optional(u"kestrel"_qs) << false << true << true << false
            << u"Thanks for your bug report, kestrel! Bugs are rewarded depending on severity and whether they are new. You'll hear from us once someone has looked at it."_qs;
        // Without a reward the sentence about it is left out, and the rest of the bug text stays
        // as it is.
        QTest::newRow("bug without reward, German")
            << std::optional<QString>() << false << true << false << true
            << u"Danke für deine Bug-Meldung! Du hörst von uns, sobald jemand draufgeschaut hat."_qs;
        QTest::newRow("bug with reward, German")
            << std::optional<QString>() << false << true << true << true
            << u"Danke für deine Bug-Meldung! Bugs werden belohnt \u2013 je nach Schwere und ob sie neu sind. Du hörst von uns, sobald jemand draufgeschaut hat."_qs;
        // The reward is set but the report is no bug, so the reward changes nothing.
        QTest::newRow("arrived, German")
            << std::optional(u"kestrel"_qs) << false << false << true << true
            << u"Danke, kestrel \u2014 ist angekommen. Du hörst von uns, sobald jemand draufschaut."_qs;
    }
    void thanks()
    {
        QFETCH(std::optional<QString>, handle);
        QFETCH(bool, queued);
        QFETCH(bool, bug);
        QFETCH(bool, reward);
        QFETCH(bool, german);
        QFETCH(QString, text);
        QVNL10n::pinned() = german ? QVNLanguage::de : QVNLanguage::en;
        QCOMPARE(QVNSubmitThanks::text(handle, queued, bug, reward), text);
    }
};

TAVRIN_TEST(EngagementRecordsTest)
#include "EngagementRecordsTest.moc"
