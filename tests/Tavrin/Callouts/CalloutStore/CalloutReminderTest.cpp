/*
 * Checks which callouts the reminder counts as due, how their titles are shortened, and when and
 * with what text a notification goes out. The helper struct gives the slice a fake notification
 * centre and a clock the test can move; callouts are put straight into the slice's list, with no
 * database installed. Posting depends on the config switch, on the centre accepting the post and
 * on the time of the last one.
 */
#include "tests/support/store/FakeNotificationCenter.h"
#include "tests/support/store/StoreFixture.h"

#include "Tavrin/Callouts/CalloutActions.h"
#include "Tavrin/Callouts/CalloutReminder.h"
#include "Tavrin/Callouts/CalloutStore.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

// The callout slice's reminder of one store, posting into a fake service at a time the test sets.
struct Reminder {
    test::StoreFixture fixture;
    test::FakeNotificationCenter center;
    QDateTime now = QDateTime(QDate(2026, 3, 10), QTime(12, 0));

    Reminder()
    {
        // The slice asks this lambda for the time, so a test moves the clock by assigning `now`.
        callouts().installNotifications(center, [this] { return now; });
    }
    CalloutStore& callouts() { return fixture.store().attachOnce<CalloutStore>(); }
    CalloutReminder& reminder() { return *callouts().reminder(); }
    const WibbeltConfig& config() { return fixture.store().state().config; }
    void configure(const std::function<void(WibbeltConfig&)>& edit) { fixture.store().changeConfig(edit); }
};

// Leaves the kind and title unset; a test that wants a link to open or a title to show sets them
// itself.
Find reminderCallout(const QString& raw, const QDateTime& capturedAt, std::optional<QDateTime> reviewAt = std::nullopt)
{
    Find find;
    find.id = QUuid::createUuid();
    find.rawValue = raw;
    find.capturedAt = capturedAt;
    find.reviewAt = reviewAt;
    return find;
}

} // namespace

// The reminder of callouts waiting for review, a step of the daily check the slice fills in.
class CalloutReminderTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dueCalloutsFollowTheirReviewDate()
    {
        Reminder notices;
        const Find twoDaysOld = reminderCallout(QStringLiteral("two days"), notices.now.addDays(-2));
        // Captured only an hour ago, but its own review date has passed, and that decides.
        const Find reviewYesterday = reminderCallout(QStringLiteral("review yesterday"), notices.now.addSecs(-3600),
                                                     notices.now.addDays(-1));
        // 259200 s is 3 × 86400, exactly three days, and already due, while the two-day-old
        // callout is not: the limit lies above two days and is reached at three.
        const Find threeDaysOld = reminderCallout(QStringLiteral("three days"), notices.now.addSecs(-259200));
        Find doneLongAgo = reminderCallout(QStringLiteral("done"), notices.now.addDays(-30));
        // Thirty days old would be long due; being Used takes it out.
        doneLongAgo.status = Find::Status::Used;
        notices.callouts().setFinds(std::vector{twoDaysOld, reviewYesterday, threeDaysOld, doneLongAgo});
        QStringList due;
        for (const Find& find : notices.reminder().dueFinds())
            due << find.rawValue;
        QCOMPARE(due, (QStringList{QStringLiteral("review yesterday"), QStringLiteral("three days")}));
    }

    // Titles are cut after 48 characters as a reader counts them: an emoji or an accented
    // letter at the cut is kept whole, never split into half a surrogate pair.
    void displayTitlesCutWholeCharacters_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shown");
        // 47 letters put whatever follows at the 48th place. One rocket is two UTF-16 units, so
        // that string has 49 units but 48 characters and stays whole; a second rocket makes 49
        // characters and brings the ellipsis. The joined family and the e with its accent count as
        // one character each.
        const QString x47(47, QLatin1Char('x'));
        const QString family = QStringLiteral("👨‍👩‍👧");
        QTest::newRow("48 stays") << QString(48, QLatin1Char('x')) << QString(48, QLatin1Char('x'));
        QTest::newRow("emoji at the cut") << x47 + QStringLiteral("🚀🚀") << x47 + QStringLiteral("🚀…");
        QTest::newRow("emoji last stays") << x47 + QStringLiteral("🚀") << x47 + QStringLiteral("🚀");
        QTest::newRow("joined emoji at the cut")
            << x47 + family + QStringLiteral("y") << x47 + family + QStringLiteral("…");
        QTest::newRow("combining accent") << x47 + QStringLiteral("e\u0301z") << x47 + QStringLiteral("e\u0301…");
        // A carriage return with its line feed counts as one break and gives one space, not two.
        QTest::newRow("line breaks become spaces") << QStringLiteral("a\r\nb\nc") << QStringLiteral("a b c");
    }
    void displayTitlesCutWholeCharacters()
    {
        QFETCH(QString, title);
        QFETCH(QString, shown);
        Find find;
        find.rawValue = QStringLiteral("raw");
        find.title = title;
        QCOMPARE(CalloutActions::displayTitle(find), shown);
    }

    void theReviewReminderNamesTheTopCallout()
    {
        Reminder notices;
        // With the break turned into a space, the first line takes 11 characters; 48 − 11 leaves
        // 37 of the 50 letters before the ellipsis.
        const QString longTitle = QStringLiteral("First line\n") + QString(50, QLatin1Char('x'));
        Find top = reminderCallout(QStringLiteral("https://example.org/a"), notices.now.addDays(-5));
        top.title = longTitle;
        top.kind = Find::Kind::Url;
        const Find other = reminderCallout(QStringLiteral("other"), notices.now.addDays(-4));
        notices.callouts().setFinds(std::vector{top, other});
        notices.fixture.await(notices.reminder().notifyDueFinds());
        QVERIFY(notices.center.posted().empty()); // the reminder is off by default
        notices.configure([](WibbeltConfig& config) { config.findReviewNotificationsEnabled = true; });

        // The centre refuses one post. The date must stay empty then, or the refused reminder
        // would count as sent and hold back the next attempt, which here follows at the same time
        // and gets through.
        notices.center.refuseNext(1);
        notices.fixture.await(notices.reminder().notifyDueFinds());
        QCOMPARE(notices.config().lastFindReviewDate, std::nullopt);
        notices.fixture.await(notices.reminder().notifyDueFinds());
        QCOMPARE(notices.center.posted().size(), size_t(1));
        const QString shown = QStringLiteral("First line ") + QString(37, QLatin1Char('x')) + QStringLiteral("…");
        QCOMPARE(notices.center.posted().front().body,
                 QStringLiteral("2 finds are waiting\nIncluding “") + shown
                     + QStringLiteral("” — time to go through your finds."));
        // A click opens the top callout's link.
        QCOMPARE(notices.center.posted().front().clickData, (QVariantMap{{"openURL", "https://example.org/a"}}));
        QCOMPARE(notices.config().lastFindReviewDate, std::optional(notices.now));

        // Within 20 h of the last one nothing more is posted.
        notices.now = notices.now.addSecs(71999);
        // The clock stands 71999 s after the last reminder; 20 h are 72000 s, so one second is
        // missing.
        notices.fixture.await(notices.reminder().notifyDueFinds());
        QCOMPARE(notices.center.posted().size(), size_t(1));
    }

    void aTextCalloutOpensNothing()
    {
        Reminder notices;
        notices.configure([](WibbeltConfig& config) { config.findReviewNotificationsEnabled = true; });
        // Plain text that looks like a link is still no link of the callout's.
        notices.callouts().setFinds(
            std::vector{reminderCallout(QStringLiteral("https://example.org/b"), notices.now.addDays(-5))});
        notices.fixture.await(notices.reminder().notifyDueFinds());
        QCOMPARE(notices.center.posted().size(), size_t(1));
        QVERIFY(notices.center.posted().front().clickData.isEmpty());
        // With a single callout the body starts with its title, here the raw text, instead of a
        // count.
        QVERIFY(
            notices.center.posted().front().body.startsWith(QStringLiteral("https://example.org/b\nYou captured “")));
    }
};

TAVRIN_TEST(CalloutReminderTest)
#include "CalloutReminderTest.moc"
