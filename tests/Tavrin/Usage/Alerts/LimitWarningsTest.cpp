#include "Tavrin/Usage/LimitWarnings.h"
#include "Tavrin/Config/WibbeltConfig.h"
#include "Tavrin/Platform/FreedesktopNotifications.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "Tavrin/Usage/LimitAlerts.h"
#include "tests/Tavrin/Platform/NotificationStandIn.h"
#include "tests/Tavrin/Usage/Limits/LimitFiles.h"
#include "tests/Tavrin/Usage/UsageOf.h"
#include "tests/support/CapturedMessages.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/FakeNotificationCenter.h"
#include "tests/support/store/StoreFixture.h"

#include <QtTest>

using namespace tavrin;
using ClaudeUsage::Reading;
using ClaudeUsage::Window;
using test::NotificationServiceStandIn;

namespace {

// Thursday, December 17, 2026 at 14:30, local time.
QDateTime noticesNow()
{
    // Local time, because the expected texts name clock times such as 4:30 PM and must come out
    // the same in any time zone.
    return QDateTime(QDate(2026, 12, 17), QTime(14, 30), Qt::LocalTime);
}

// A store whose limit notices post to `center`.
class NoticeStore final {
public:
    // The clock handed over runs five seconds ahead of the tests' time, so a pause stamped with
    // the time of the read would be noticed. The center comes in by reference, and the tests
    // declare it before the store so that it is destroyed after it.
    explicit NoticeStore(NotificationCenter& center, std::function<void(WibbeltConfig&)> configure = {})
    {
        test::usageOf(store()).installNotifications(center, [] { return noticesNow().addSecs(5); });
        if (configure)
            store().changeConfig(configure);
    }
    Q_DISABLE_COPY_MOVE(NoticeStore)

    WibbeltStore& store() { return m_fixture.store(); }
    // Waits until the refresh has ended, so a test can check the results on the next line.
    void refresh(const QDateTime& now) { m_fixture.await(test::usageOf(store()).refreshClaudeLimits(now, true)); }
    QStringList sent() { return store().state().config.claudeLimitAlertsSent; }
    // A reference into the store's state: a later refresh can change what it shows, so a value to
    // compare with afterwards has to be copied.
    const std::map<PauseSignal::Tool, PauseSignal>& pauses() { return test::usageOf(store()).state().pauseSignals; }

private:
    test::StoreFixture m_fixture;
};

// Whether `signal` is the save-and-pause note of an early warning sent at noticesNow() + 5 s
// (the pause's own time, not the read's) about `minutes` to the limit and the reset.
bool isPauseOf(const PauseSignal& signal, PauseSignal::Tool tool, double minutes, const QDateTime& resetsAt,
               const QString& userName)
{
    // The expected text is made by PauseSignal::make from the same values, so this checks the
    // tool, minutes, reset and time, not the wording.
    const QDateTime sentAt = noticesNow().addSecs(5);
    return signal.at == sentAt && signal.text == PauseSignal::make(tool, minutes, resetsAt, sentAt, userName).text;
}

void writeClaudeLimits(const std::vector<Reading>& readings)
{
    test::writeFileAt(ClaudeUsage::limitsFilePath(), test::claudeLimitsFile(readings));
}

void writeCodexLimits(const Reading& fiveHour, const Reading& sevenDay)
{
    // One capture time, that of the five-hour reading, is passed for the log, so callers give both
    // windows the same one.
    test::writeCodexLog(test::homeDir(), test::codexLogLine(fiveHour, sevenDay), fiveHour.capturedAt);
}

// Titles (or "title | body") of the notifications the service got, in order.
QStringList shownTitles(bool withBodies = false)
{
    QStringList titles;
    // Arguments 3 and 4 of a Notify call are the summary and the body in the desktop notification
    // protocol.
    for (const QVariantList& call : NotificationServiceStandIn::notifyCalls())
        titles << call.value(3).toString() + (withBodies ? u" | "_qs + call.value(4).toString() : QString());
    return titles;
}

// The colon belongs to the match: the kind 80 must not be found in a key that ends in 180.
QStringList withKind(const QStringList& keys, const QString& kind)
{
    QStringList found;
    for (const QString& key : keys)
        if (key.endsWith(u':' + kind))
            found << key;
    return found;
}

// Two refreshes half an hour apart, the Claude five-hour window going from `first` to `last`
// percent, so that its trail gives a pace.
// `week`, when given, stands beside it in both reads.
void climbFiveHour(NoticeStore& notices, double first, double last, const QDateTime& resetsAt,
                   const std::optional<Reading>& week = std::nullopt)
{
    // Both reads carry the same reset, so they belong to one period, and the pace is the
    // difference over 30 minutes: from 55 to 70 is half a percent a minute. The first refresh has
    // to come before the second write, or the first share would never be seen.
    const QDateTime now = noticesNow();
    std::vector<Reading> readings{{Window::fiveHour, first, resetsAt, now.addSecs(-1800)}};
    if (week)
        readings.push_back(*week);
    writeClaudeLimits(readings);
    notices.refresh(now.addSecs(-1800));
    // Only the five-hour reading changes; a week reading stays behind it as it was.
    readings.front() = {Window::fiveHour, last, resetsAt, now};
    writeClaudeLimits(readings);
    notices.refresh(now);
}

} // namespace

// The limit pipeline's notices on a store, posted to python-dbusmock's notification service.
class LimitWarningsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<NotificationServiceStandIn> m_service;
    // Taken when the object is made, before initTestCase() changes the default locale, so that
    // cleanupTestCase() can restore it.
    QLocale m_locale;

private Q_SLOTS:
    void initTestCase()
    {
        // The order matters here: the locale fixes the form of the times in the texts, the bus has
        // to run before the service can join it, and the service must be ready before the first
        // test posts.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        test::PrivateSessionBus::start();
        m_service = std::make_unique<NotificationServiceStandIn>();
        QTRY_VERIFY_WITH_TIMEOUT(m_service->ready(), 15000);
    }
    void cleanupTestCase()
    {
        m_service.reset();
        QLocale::setDefault(m_locale);
    }
    // The list of calls is shared by all tests and rows, and titles are compared by position and
    // count.
    void init() { NotificationServiceStandIn::clearCalls(); }
    void cleanup()
    {
        // Both sources go, as a reading left in either would bring its own notices into the next
        // test.
        QFile::remove(ClaudeUsage::limitsFilePath());
        QDir(test::homeDir() + u"/.codex"_qs).removeRecursively();
    }

    void eachNoticeGoesOutOncePerWindowPeriod()
    {
        const QDateTime now = noticesNow();
        const QDateTime fiveHourReset = now.addSecs(2 * 3600);
        const QDateTime weekReset = now.addDays(3);
        // Three days before its reset the week is four days old. 96 % in four days is 24 % a day,
        // so the last 4 % are gone within hours: the week will not last, and it also stands past
        // 95.
        writeClaudeLimits({{Window::fiveHour, 85, fiveHourReset, now}, {Window::sevenDay, 96, weekReset, now}});
        // 81 % just passes the lower threshold; the week at 30 % is to bring nothing.
        writeCodexLimits({Window::fiveHour, 81, fiveHourReset, now}, {Window::sevenDay, 30, weekReset, now});
        FreedesktopNotifications center(u"Tavrin"_qs);
        NoticeStore notices(center);

        notices.refresh(now);

        // Claude before Codex; per tool the outlook before the thresholds.
        QCOMPARE(shownTitles(),
                 (QStringList{u"Claude week will not last"_qs, u"Claude limit getting tight"_qs,
                              u"Claude limit almost reached"_qs, u"Codex limit getting tight"_qs}));
        QCOMPARE(shownTitles(true).at(1), u"Claude limit getting tight | 5-hour window: 85% used, resets 4:30 PM."_qs);
        // The keys follow the order of the titles. The week at 96 % has a key for 95 but none for
        // 80, so only the higher threshold is reported.
        const QStringList keys{
            ClaudeUsage::alertKey({Window::sevenDay, 96, weekReset, now}, u"Claude"_qs, u"week"_qs),
            ClaudeUsage::alertKey({Window::fiveHour, 85, fiveHourReset, now}, u"Claude"_qs, u"80"_qs),
            ClaudeUsage::alertKey({Window::sevenDay, 96, weekReset, now}, u"Claude"_qs, u"95"_qs),
            ClaudeUsage::alertKey({Window::fiveHour, 81, fiveHourReset, now}, u"Codex"_qs, u"80"_qs)};
        QCOMPARE(notices.sent(), keys);
        QCOMPARE(WibbeltConfig::load().claudeLimitAlertsSent, keys); // saved, for the next launch

        // The same readings a minute later: nothing again.
        notices.refresh(now.addSecs(60));
        QCOMPARE(shownTitles().size(), 4);

        // The next five-hour period brings its own notice.
        writeClaudeLimits({{Window::fiveHour, 82, fiveHourReset.addSecs(5 * 3600), now.addSecs(3 * 3600)},
                           {Window::sevenDay, 96, weekReset, now}});
        // The first five-hour period ended an hour ago by now, and the Codex reading with it. The
        // week's notices are already in the sent list, so a single title follows the first four.
        notices.refresh(now.addSecs(3 * 3600));
        QCOMPARE(shownTitles().mid(4), QStringList{u"Claude limit getting tight"_qs});
    }

    void earlyWarningWhenTheWindowFillsWithinTheHour_data()
    {
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("last");
        QTest::addColumn<int>("resetInMinutes");
        QTest::addColumn<QString>("title");
        QTest::addColumn<double>("minutes"); // as the title shows them
        // Half a percent a minute with 30 % left takes 60 minutes, the longest time that still
        // warns. In the next row 14.9 % in 30 minutes leads to about 60.4 minutes, which is too
        // long.
        QTest::newRow("full in an hour") << 55.0 << 70.0 << 180 << u"Claude limit reached in about 60 min"_qs << 60.0;
        QTest::newRow("full in just over an hour") << 55.1 << 70.0 << 180 << QString() << 0.0;
        // A gain of 4.9 % in 30 minutes leaves 5.1 % for about 31 minutes, which the title shows
        // as 30.
        QTest::newRow("94.9 % still warns")
            << 90.0 << 94.9 << 180 << u"Claude limit reached in about 30 min"_qs << 30.0;
        QTest::newRow("95 % is past warning") << 90.0 << 95.0 << 180 << QString() << 0.0;
        // The window would be full after 60 minutes, but it resets at that very moment, so there
        // is nothing to warn of. With the reset one minute later the warning goes out.
        QTest::newRow("full exactly at the reset") << 55.0 << 70.0 << 60 << QString() << 0.0;
        QTest::newRow("full a minute before the reset")
            << 55.0 << 70.0 << 61 << u"Claude limit reached in about 60 min"_qs << 60.0;
        QTest::newRow("a falling share (a reset between) says nothing") << 70.0 << 55.0 << 180 << QString() << 0.0;
    }
    void earlyWarningWhenTheWindowFillsWithinTheHour()
    {
        QFETCH(double, first);
        QFETCH(double, last);
        QFETCH(int, resetInMinutes);
        QFETCH(QString, title);
        QFETCH(double, minutes);
        FreedesktopNotifications center(u"Tavrin"_qs);
        NoticeStore notices(center);
        const QDateTime resetsAt = noticesNow().addSecs(resetInMinutes * 60);

        climbFiveHour(notices, first, last, resetsAt);

        // Shares past 80 bring threshold notices too, so only the early warnings are compared.
        const QStringList warnings = shownTitles().filter(u"reached in about"_qs);
        QCOMPARE(warnings, title.isEmpty() ? QStringList() : QStringList{title});
        // A warning leaves one key and one pause; without a warning there must be neither.
        QCOMPARE(withKind(notices.sent(), u"eta"_qs).size(), warnings.size());
        QCOMPARE(notices.pauses().size(), size_t(warnings.size()));
        // The checks below use at(), which throws when the map has no such entry.
        if (warnings.isEmpty())
            return;
        QVERIFY(isPauseOf(notices.pauses().at(PauseSignal::Tool::claude), PauseSignal::Tool::claude, minutes, resetsAt,
                          notices.store().state().config.userNameOrAccount()));
        // Once per period.
        const PauseSignal pause = notices.pauses().at(PauseSignal::Tool::claude);
        // A minute later the same readings still point to a full window within the hour, and yet
        // no second warning may come.
        notices.refresh(noticesNow().addSecs(60));
        QCOMPARE(shownTitles().filter(u"reached in about"_qs).size(), 1);
        QCOMPARE(notices.pauses().at(PauseSignal::Tool::claude), pause);
    }

    void twoWarningsInOneRunPauseOnce()
    {
        const QDateTime now = noticesNow();
        const QDateTime fiveHourReset = now.addSecs(3 * 3600);
        const QDateTime weekReset = now.addDays(2);
        FreedesktopNotifications center(u"Tavrin"_qs);
        NoticeStore notices(center);
        writeCodexLimits({Window::fiveHour, 50, fiveHourReset, now.addSecs(-1800)},
                         {Window::sevenDay, 60, weekReset, now.addSecs(-1800)});
        notices.refresh(now.addSecs(-1800));
        // The five-hour window gained 20 % in 30 minutes, which leaves 30 % for 45 minutes. The
        // week gained 15 %, which leaves 25 % for 50 minutes. Both are under an hour, so one
        // refresh gives two warnings.
        writeCodexLimits({Window::fiveHour, 70, fiveHourReset, now}, {Window::sevenDay, 75, weekReset, now});
        notices.refresh(now);

        QCOMPARE(shownTitles().filter(u"reached in about"_qs),
                 (QStringList{u"Codex limit reached in about 45 min"_qs, u"Codex limit reached in about 50 min"_qs}));
        // Both warnings are marked as sent, although they share one pause.
        QCOMPARE(withKind(notices.sent(), u"eta"_qs),
                 (QStringList{ClaudeUsage::forecastKey({Window::fiveHour, 70, fiveHourReset, now}, u"Codex"_qs),
                              ClaudeUsage::forecastKey({Window::sevenDay, 75, weekReset, now}, u"Codex"_qs)}));
        // One save-and-pause, for Codex, about the first warning's window.
        QCOMPARE(notices.pauses().size(), size_t(1));
        QVERIFY(isPauseOf(notices.pauses().at(PauseSignal::Tool::codex), PauseSignal::Tool::codex, 45, fiveHourReset,
                          notices.store().state().config.userNameOrAccount()));
    }

    void withNoticesOffWarningsAndOutlooksAreStillRecordedButThresholdsWait()
    {
        const QDateTime now = noticesNow();
        const QDateTime resetsAt = now.addSecs(3 * 3600);
        FreedesktopNotifications center(u"Tavrin"_qs);
        // With this setting off nothing is posted, but the readings are still judged.
        NoticeStore notices(center, [](WibbeltConfig& config) { config.loadHintsEnabled = false; });
        test::CapturedMessages log;
        // Full in 30 minutes and past 80 %; the week (60 % two days in) will not last.
        climbFiveHour(notices, 70, 85, resetsAt, Reading{Window::sevenDay, 60, now.addDays(5), now});

        QCOMPARE(shownTitles(), QStringList());
        // Early warning and outlook count as sent without having been shown, so they are not made
        // up for later.
        QCOMPARE(withKind(notices.sent(), u"eta"_qs).size(), 1);
        QCOMPARE(withKind(notices.sent(), u"week"_qs).size(), 1);
        QVERIFY(log.atInfoOrAbove(u"Claude week forecast: Claude week will not last — At this pace"_qs));
        // The threshold leaves no key, which is what lets it appear once the setting is on.
        QCOMPARE(withKind(notices.sent(), u"80"_qs), QStringList());
        QCOMPARE(notices.pauses().size(), size_t(1));
        QVERIFY(log.atInfoOrAbove(
            u"Claude limit early warning: Claude limit reached in about 30 min — 5-hour window: 85% used"_qs));

        // Switched on: the threshold still crossed shows at the next read, the warning does not come again.
        notices.store().changeConfig([](WibbeltConfig& config) { config.loadHintsEnabled = true; });
        notices.refresh(now.addSecs(60));
        QCOMPARE(shownTitles(), QStringList{u"Claude limit getting tight"_qs});
    }

    // Only the first row has both conditions, the claude provider and maintenance switched on.
    void theWeekOutlookPullsForwardOnlyForClaude_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<bool>("maintenance");
        QTest::addColumn<bool>("pulls");
        QTest::newRow("Claude provider with maintenance") << u"claude"_qs << true << true;
        QTest::newRow("another provider") << u"codex"_qs << true << false;
        QTest::newRow("maintenance off") << u"claude"_qs << false << false;
    }
    void theWeekOutlookPullsForwardOnlyForClaude()
    {
        QFETCH(QString, provider);
        QFETCH(bool, maintenance);
        QFETCH(bool, pulls);
        const QDateTime now = noticesNow();
        // 30 % used six and a half days into the week, an hour ago: 68 % stays unused.
        const QDateTime weekReset = now.addSecs(12 * 3600);
        // At 30 % after 156 of the week's 168 hours, the pace leads to about 32.3 % by the reset.
        // That leaves 67.7 % unused, shown as 68.
        const Reading week{Window::sevenDay, 30, weekReset, now.addSecs(-3600)};
        writeClaudeLimits({week});
        // Codex gets the same week, so the two notices may differ only in the sentence about
        // pulling forward. Its five-hour window at 10 % brings no notice of its own.
        writeCodexLimits({Window::fiveHour, 10, now.addSecs(3600), now.addSecs(-3600)}, week);
        FreedesktopNotifications center(u"Tavrin"_qs);
        NoticeStore notices(center, [&](WibbeltConfig& config) {
            config.aiProvider = provider;
            config.maintenance.enabled = maintenance;
        });

        notices.refresh(now);

        const QString body = u"The week ends tomorrow 2:30 AM, only 30% used — at this pace about 68% stays unused."_qs;
        const QString pulled = pulls ? u" Tavrin pulls its own due analyses forward."_qs : QString();
        QCOMPARE(shownTitles(true),
                 (QStringList{u"Claude quota going unused | "_qs + body + pulled,
                              u"Codex quota going unused | "_qs + body}));
        // The sentence in the notice and this answer must agree.
        QCOMPARE(test::usageOf(notices.store()).limitWarnings()->claudeQuotaToSpare(now), pulls);
        // Both outlooks are recorded in every row, whether or not analyses are pulled forward.
        QCOMPARE(withKind(notices.sent(), u"spare"_qs),
                 (QStringList{ClaudeUsage::outlookKey(week, ClaudeUsage::Outlook::spare(68), u"Claude"_qs),
                              ClaudeUsage::outlookKey(week, ClaudeUsage::Outlook::spare(68), u"Codex"_qs)}));
    }

    void aRefusedNoticeIsLoggedAndNotTriedAgain()
    {
        const QDateTime now = noticesNow();
        writeClaudeLimits({{Window::fiveHour, 97, now.addSecs(3600), now}});
        test::FakeNotificationCenter center;
        // Only one refusal is set. Were the notice tried again at the second refresh, the center
        // would take it, so an empty posted() shows that there was no second try.
        center.refuseNext(1);
        NoticeStore notices(center);
        test::CapturedMessages log;

        notices.refresh(now);
        notices.refresh(now.addSecs(60));

        // Refused once, and not posted again at the next read.
        QCOMPARE(center.posted().size(), size_t(0));
        QVERIFY(log.atInfoOrAbove(u"Claude limit: no notification ("_qs));
        QVERIFY(log.atInfoOrAbove(u"Claude limit: Claude limit almost reached — 5-hour window: 97% used"_qs));
        // The key is kept despite the refusal, as if the notice had been shown.
        QCOMPARE(withKind(notices.sent(), u"95"_qs).size(), 1);
    }

    void theSentListKeepsTheLastForty()
    {
        const QDateTime now = noticesNow();
        // A single read gives no pace, so 90 % brings just the notice for 80.
        const Reading reading{Window::fiveHour, 90, now.addSecs(3600), now};
        writeClaudeLimits({reading});
        test::FakeNotificationCenter center;
        QStringList old;
        for (int i = 0; i < 40; ++i)
            old << u"five_hour:1:"_qs + QString::number(i);
        // The list holds 40 made-up keys before the first read, and none of them belongs to the
        // reading.
        NoticeStore notices(center, [&old](WibbeltConfig& config) { config.claudeLimitAlertsSent = old; });

        notices.refresh(now);

        // A 41st key pushes out the oldest at the front: key 0 goes, 1 to 39 stay in order, and
        // the new one comes last. The saved config must hold the same list.
        const QStringList expected = old.mid(1) << ClaudeUsage::alertKey(reading, u"Claude"_qs, u"80"_qs);
        QCOMPARE(notices.sent(), expected);
        QCOMPARE(WibbeltConfig::load().claudeLimitAlertsSent, expected);
    }
};

TAVRIN_TEST(LimitWarningsTest)
#include "LimitWarningsTest.moc"
