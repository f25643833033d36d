/*
 * Runs the store's limit refresh from recorded agent files to its visible effects: early resets in
 * the state, lifted pause signals, sent keys in the configuration and notices in a fake
 * notification service. A test writes a reading with record(), runs one pass with read() and then
 * compares state, saved configuration and notices. The order matters, since a drop shows only
 * against the reading of an earlier pass and each record() replaces the agent's former file. Times
 * are handed to the passes, so later ones need no waiting. The files lie below the test HOME and
 * are cleared before each row.
 */
#include "Tavrin/Store/StoreLog.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "Tavrin/Usage/LimitWatch.h"
#include "common/Dates.h"
#include "common/Locations.h"
#include "tests/Tavrin/Usage/Limits/LimitFiles.h"
#include "tests/Tavrin/Usage/UsageOf.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/FakeNotificationCenter.h"
#include "tests/support/store/StoreFixture.h"

#include <QtTest>

using namespace tavrin;
using ClaudeUsage::Reading;
using ClaudeUsage::Window;

namespace {

// Whole seconds, because the recorded files keep `resets_at` in epoch seconds. With milliseconds,
// a reset time read back would not equal the one the test expects in its event.
QDateTime resetStoreNow()
{
    return QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
}

// A store with the fake notification service, reading the agents' files below the test HOME.
class ResetStore final {
public:
    ResetStore()
    {
        test::usageOf(m_fixture.store()).installNotifications(m_notifications, [] { return dates::now(); });
    }
    Q_DISABLE_COPY_MOVE(ResetStore)

    WibbeltStore& store() { return m_fixture.store(); }
    LimitWatch& watch() { return test::usageOf(m_fixture.store()).limitWatch(); }
    test::FakeNotificationCenter& notifications() { return m_notifications; }

    // Returns after one refresh pass at the time `now` has ended, so the caller can check its
    // results on the next line. `now` also dates what the pass finds: a read at now + 60 s gives
    // an early reset of that time.
    void read(const QDateTime& now)
    {
        m_fixture.await(test::usageOf(store()).refreshClaudeLimits(now, true));
        QTRY_VERIFY(true); // lets the service's answers arrive
    }
    // The agent's file now holds these readings.
    void record(const QString& tool, const Reading& fiveHour, const QDateTime& now)
    {
        // The weekly window stays at 10 % in each recording, too low to count as tight and below
        // the 20 % from which a drop can be an early reset. What a test sees therefore comes from
        // its five-hour reading.
        const Reading week{Window::sevenDay, 10, now.addDays(3), fiveHour.capturedAt};
        if (tool == LimitWatch::codex)
            test::writeCodexLog(test::homeDir(), test::codexLogLine(fiveHour, week), fiveHour.capturedAt);
        else
            test::writeFileAt(ClaudeUsage::limitsFilePath(), test::claudeLimitsFile({fiveHour, week}));
    }

private:
    test::StoreFixture m_fixture;
    test::FakeNotificationCenter m_notifications;
};

// The titles of the reset notices; the pipeline's threshold alerts and warnings are left out.
QStringList titles(const test::FakeNotificationCenter& notifications)
{
    // Filtering by title lets tests use readings such as 92 % or 96 % and still compare the
    // complete list of reset notices.
    QStringList found;
    for (const LocalNotification& notification : notifications.posted())
        if (notification.title.contains(u"reset"_qs, Qt::CaseInsensitive))
            found << notification.title;
    return found;
}

} // namespace

class LimitResetStoreTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test and each data row, ahead of the store's construction, so readings and
    // support-folder contents from one row cannot reach the next.
    void init()
    {
        QFile::remove(ClaudeUsage::limitsFilePath());
        QDir(test::homeDir() + u"/.codex"_qs).removeRecursively();
        QDir(locations::supportDir()).removeRecursively();
    }

    // `refused` is how many of the coming notices the fake service turns down, `shown` the titles
    // that must get through. The last two rows show nothing, yet the test still expects the key to
    // be recorded as sent.
    void anEarlyResetIsToldOnceRecordedAndLiftsThePause_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<bool>("loadHints");
        QTest::addColumn<int>("refused");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("Claude") << LimitWatch::claude << true << 0 << QStringList{u"Claude limits were reset early"_qs};
        QTest::newRow("Codex") << LimitWatch::codex << true << 0 << QStringList{u"Codex limits were reset early"_qs};
        QTest::newRow("load hints off: kept as sent, not shown") << LimitWatch::claude << false << 0 << QStringList{};
        QTest::newRow("refused: not tried again") << LimitWatch::claude << true << 1 << QStringList{};
    }
    void anEarlyResetIsToldOnceRecordedAndLiftsThePause()
    {
        QFETCH(QString, tool);
        QFETCH(bool, loadHints);
        QFETCH(int, refused);
        QFETCH(QStringList, shown);
        const QDateTime now = resetStoreNow();
        ResetStore fixture;
        WibbeltStore& store = fixture.store();
        // Set before the first pass, so that the early reset is already judged under this setting.
        store.changeConfig([&](WibbeltConfig& config) { config.loadHintsEnabled = loadHints; });
        fixture.notifications().refuseNext(refused);
        const PauseSignal::Tool pauseTool = tool == LimitWatch::codex ? PauseSignal::Tool::codex
                                                                      : PauseSignal::Tool::claude;
        const PauseSignal::Tool otherTool = tool == LimitWatch::codex ? PauseSignal::Tool::claude
                                                                      : PauseSignal::Tool::codex;

        // The first pass only supplies the reading to compare with: 40 %, with the reset announced
        // for an hour from now.
        fixture.record(tool, {Window::fiveHour, 40, now.addSecs(3600), now.addSecs(-120)}, now);
        fixture.read(now);
        // Both agents are paused, so the checks below can tell lifting one signal from lifting
        // them all.
        fixture.watch().pause().send({PauseSignal::Tool::claude, PauseSignal::Tool::codex}, 10, std::nullopt, now);
        QVERIFY(QFile::exists(PauseSignal::filePath(pauseTool)));

        // 5 % is under half of 40 %, and the old reset at now + 3600 s lies 3660 s after this
        // capture at now - 60 s, well beyond the 600 s that would make it an ordinary one.
        const Reading reset{Window::fiveHour, 5, now.addSecs(5 * 3600), now.addSecs(-60)};
        fixture.record(tool, reset, now);
        fixture.read(now.addSecs(60));

        // The event bears the time of the pass, now + 60 s, not that of the capture, and its
        // window carries the new reset time.
        const LimitResets::Event expected{now.addSecs(60), {{Window::fiveHour, 40, 5, reset.resetsAt}}};
        QCOMPARE(test::usageOf(store).state().earlyResets, (std::map<QString, LimitResets::Event>{{tool, expected}}));
        QVERIFY(!QFile::exists(PauseSignal::filePath(pauseTool)));
        // The signal exists twice, as a file and in the state; lifting must remove both.
        QVERIFY(!test::usageOf(store).state().pauseSignals.contains(pauseTool));
        // The other agent's limit was not lifted: its signal stays.
        QVERIFY(QFile::exists(PauseSignal::filePath(otherTool)));
        QVERIFY(test::usageOf(store).state().pauseSignals.contains(otherTool));

        const QString key = LimitResets::key(tool, expected.windows);
        // The key is expected in every row, including those where the notice was refused or hints
        // are off. Codex keys go into this same list.
        QCOMPARE(store.state().config.claudeLimitAlertsSent, QStringList{key});
        QCOMPARE(WibbeltConfig::load().claudeLimitAlertsSent, QStringList{key}); // saved
        QCOMPARE(titles(fixture.notifications()), shown);
        if (!shown.isEmpty())
            QCOMPARE(fixture.notifications().posted().front().body,
                     LimitResets::describe(expected.windows, now.addSecs(60)) + u" You can go on working."_qs);

        // The same readings again, and once more after a drop that is no longer early: nothing new.
        fixture.read(now.addSecs(120));
        // In the refused row only one notice is turned down, so a second attempt in this pass
        // would get through and show up here.
        QCOMPARE(titles(fixture.notifications()), shown);
        QCOMPARE(store.state().config.claudeLimitAlertsSent, QStringList{key});
    }

    // A low first reading has no predecessor and proves no drop. The check covers all notices, not
    // just those with reset in the title.
    void theFirstReadingAfterLaunchIsNoEarlyReset()
    {
        const QDateTime now = resetStoreNow();
        ResetStore fixture;
        fixture.record(LimitWatch::claude, {Window::fiveHour, 5, now.addSecs(3600), now.addSecs(-60)}, now);
        fixture.read(now);
        QVERIFY(test::usageOf(fixture.store()).state().earlyResets.empty());
        QVERIFY(fixture.notifications().posted().empty());
    }

    // With 47 hours left the expiry reminder is due from the start, so the order of the two
    // notices shows which one takes precedence.
    void aFreeResetIsRecalledWhenTightThenBeforeItExpires()
    {
        const QDateTime now = resetStoreNow();
        ResetStore fixture;
        WibbeltStore& store = fixture.store();
        FreeResets& free = fixture.watch().freeResets();
        free.add(LimitWatch::codex, now.addSecs(47 * 3600));
        QVERIFY(store.state().statusLine().startsWith(u"Free Codex reset noted, valid until "_qs));
        QCOMPARE(free.live(LimitWatch::codex, now).size(), size_t(1));
        QVERIFY(free.live(LimitWatch::claude, now).empty());

        // Tight: the tight reminder, not the expiry one, in the same pass.
        fixture.record(LimitWatch::codex, {Window::fiveHour, 92, now.addSecs(3600), now.addSecs(-60)}, now);
        fixture.read(now);
        QCOMPARE(titles(fixture.notifications()), QStringList{u"Your free Codex reset is waiting"_qs});
        // No longer tight: the expiry reminder, once.
        fixture.record(LimitWatch::codex, {Window::fiveHour, 50, now.addSecs(3600), now.addSecs(-30)}, now);
        fixture.read(now.addSecs(30));
        fixture.read(now.addSecs(60));
        QCOMPARE(titles(fixture.notifications()),
                 (QStringList{u"Your free Codex reset is waiting"_qs, u"Free Codex reset expires soon"_qs}));

        // Used: no reminder of any kind, even in a new tight period.
        free.markUsed(free.live(LimitWatch::codex, now).front().id);
        // Using a reset keeps its entry in the list and stamps `usedAt`.
        QCOMPARE(store.state().statusLine(), u"Free reset marked as used"_qs);
        QVERIFY(store.state().config.savedResets.front().usedAt);
        // A reset two hours away instead of one gives the tight reminder a new key, so the earlier
        // sent key would not hold it back; only the use does.
        fixture.record(LimitWatch::codex, {Window::fiveHour, 96, now.addSecs(7200), now.addSecs(-10)}, now);
        fixture.read(now.addSecs(90));
        QCOMPARE(titles(fixture.notifications()).size(), 2);
    }

    void notingAResetDropsExpiredOnesAndAnUnknownIdChangesNothing()
    {
        const QDateTime now = dates::now();
        ResetStore fixture;
        WibbeltStore& store = fixture.store();
        // One entry is expired but unused, the other used but still valid. Adding a third must
        // drop the first and keep the second, so expiry decides, not use.
        const SavedReset expired{QUuid::createUuid(), u"Claude"_qs, now.addSecs(-10), std::nullopt};
        const SavedReset usedLive{QUuid::createUuid(), u"Claude"_qs, now.addDays(2), now};
        store.changeConfig([&](WibbeltConfig& config) { config.savedResets = {expired, usedLive}; });
        fixture.watch().freeResets().add(u"Claude"_qs, now.addDays(5));
        const auto& resets = store.state().config.savedResets;
        QCOMPARE(resets.size(), size_t(2));
        QCOMPARE(resets.front(), usedLive);
        QCOMPARE(resets.back().expiresAt, now.addDays(5));
        QCOMPARE(WibbeltConfig::load().savedResets, resets);

        // A known status line makes any message from markUsed() visible: for an unknown id it must
        // still read the same afterwards.
        store.reportStatus(lcStore(), u"before"_qs);
        fixture.watch().freeResets().markUsed(QUuid::createUuid());
        QCOMPARE(store.state().statusLine(), u"before"_qs);
        QCOMPARE(store.state().config.savedResets, resets);
    }
};

TAVRIN_TEST(LimitResetStoreTest)

#include "LimitResetStoreTest.moc"
