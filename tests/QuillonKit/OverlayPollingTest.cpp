/*
 * Checks how the overlay keeps its counts, banner, poll and briefing up to date from scripted kit
 * answers. A test sets the answers on the rig's script, triggers a refresh, a scene phase or a
 * tap, and lets the pending work settle before it reads the model. Time stands still unless a test
 * releases a held pause of a given length, so banners, polls and delays can be stepped through
 * exactly. What the model asked for is read from the script's list of calls, which grows over the
 * whole test; where earlier calls matter, tests compare against a count taken before.
 */
#include "QuillonKit/QVNLog.h"
#include "tests/QuillonKit/OverlayRig.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;

namespace {

// How the script writes down one fetch of the unread notifications; tests count this entry to see
// how often they were asked for.
const QString unreadFetch = QStringLiteral("notifications:20:unread");

// The count and the list are independent, because the overlay takes its number from unreadCount:
// unread(12, one item) has to show 12, not 1.
NotificationsResult unread(qint64 count, std::vector<QvnNotification> items = {})
{
    NotificationsResult result;
    result.unreadCount = count;
    result.notifications = std::move(items);
    return result;
}

// Takes the completed number first and does not check it against the total, so assigned(5, 4) is
// possible.
AssignedTasks assigned(qint64 completed, qint64 total)
{
    AssignedTasks tasks;
    tasks.completed = completed;
    tasks.total = total;
    return tasks;
}

} // namespace

class OverlayPollingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { beginOverlayTest(); }
    void cleanup() { endOverlayTest(); }

    void aFullRefreshFillsEveryCount()
    {
        OverlayRig rig;
        rig.script->crashes = 2;
        rig.script->retests = 3;
        rig.script->tasks = assigned(5, 4);
        rig.script->notifications = unread(12, {notification(u"n1"_qs)});
        rig.model->counts().refreshCounts();
        HeldClock::settle();
        QCOMPARE(rig.model->counts().crashCount(), 2);
        QCOMPARE(rig.model->counts().retestCount(), 3);
        // More completed than assigned passes through unchanged.
        QCOMPARE(rig.model->counts().taskProgress(), std::optional<TaskProgress>(TaskProgress{5, 4}));
        QCOMPARE(rig.model->counts().unreadCount(), 12);
        // The whole list is compared, which fixes the order too: crashes first, unread
        // notifications last, and each asked for once.
        QCOMPARE(rig.script->calls, (QStringList{u"crashes"_qs, u"retests:pending"_qs, u"tasks"_qs, unreadFetch}));
    }

    void withoutATokenOnlyTheCrashesAreCounted()
    {
        OverlayRig rig;
        // Only the crash count does without a token. The other fetches are not even tried, so the
        // scripted 3 and 7 must not turn up.
        rig.script->token = false;
        rig.script->crashes = 4;
        rig.script->retests = 3;
        rig.script->notifications = unread(7);
        rig.model->counts().refreshCounts();
        HeldClock::settle();
        QCOMPARE(rig.model->counts().crashCount(), 4);
        QCOMPARE(rig.model->counts().retestCount(), 0);
        QCOMPARE(rig.model->counts().unreadCount(), 0);
        QCOMPARE(rig.model->counts().taskProgress(), std::nullopt);
        QCOMPARE(rig.script->calls, QStringList{u"crashes"_qs});
    }

    void aFailedFetchKeepsItsValueAndTheRestGoesOn_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::newRow("retests") << u"retests"_qs;
        QTest::newRow("tasks") << u"tasks"_qs;
        QTest::newRow("notifications") << u"notifications"_qs;
    }
    void aFailedFetchKeepsItsValueAndTheRestGoesOn()
    {
        QFETCH(QString, failing);
        OverlayRig rig;
        rig.script->retests = 2;
        rig.script->tasks = assigned(1, 3);
        rig.script->notifications = unread(5);
        // The first refresh succeeds and lays down 2 retests, 1 of 3 tasks and 5 unread, so that a
        // kept value can be told from one that was never set.
        rig.model->counts().refreshCounts();
        HeldClock::settle();
        rig.script->retests = 9;
        rig.script->tasks = assigned(3, 3);
        rig.script->notifications = unread(8);
        rig.script->retestsFail = failing == u"retests"_qs;
        rig.script->tasksFail = failing == u"tasks"_qs;
        rig.script->notificationsFail = failing == u"notifications"_qs;
        rig.model->counts().refreshCounts();
        HeldClock::settle();
        // With "retests" failing the three results are 2, 3 and 8: the old retest count stays, and
        // the fetches that come after it still bring their new values.
        QCOMPARE(rig.model->counts().retestCount(), failing == u"retests"_qs ? 2 : 9);
        QCOMPARE(rig.model->counts().taskProgress()->done, failing == u"tasks"_qs ? 1 : 3);
        QCOMPARE(rig.model->counts().unreadCount(), failing == u"notifications"_qs ? 5 : 8);
        // One fetch per refresh in each row, whether an earlier fetch failed or the notifications
        // themselves did.
        QCOMPARE(rig.count(unreadFetch), 2);
        const QStringList log = qvnlog::lines();
        // One failure leaves one line, and it names the fetch that failed. init() emptied the log,
        // so nothing older is counted.
        QCOMPARE(log.size(), 1);
        QVERIFY2(log.front().contains(failing), qPrintable(log.front()));
    }

    void noAssignedTaskRemovesTheProgress()
    {
        OverlayRig rig;
        rig.script->tasks = assigned(1, 2);
        rig.model->counts().refreshCounts();
        HeldClock::settle();
        QVERIFY(rig.model->counts().taskProgress());
        // A total of 0 is a valid answer and clears the progress, whereas a failed fetch would
        // have kept 1 of 2.
        rig.script->tasks = assigned(0, 0);
        rig.model->counts().refreshCounts();
        HeldClock::settle();
        QCOMPARE(rig.model->counts().taskProgress(), std::nullopt);
    }

    void newNewsGiveOneBannerAndAreAnnouncedOnce()
    {
        OverlayRig rig;
        rig.script->notifications = unread(3, {notification(u"a"_qs), notification(u"b"_qs), notification(u"c"_qs)});
        rig.model->counts().updateMessages();
        HeldClock::settle();
        QVERIFY(rig.model->layers().banner());
        // Of three new items the first is shown, and the other two only appear as more = 2.
        QCOMPARE(rig.model->layers().banner()->news.id, u"a"_qs);
        QCOMPARE(rig.model->layers().banner()->more, 2);
        rig.clock->release(QVNFeedbackOverlayModel::bannerTime.count());
        QVERIFY(!rig.model->layers().banner());
        rig.model->counts().updateMessages();
        HeldClock::settle();
        QVERIFY(!rig.model->layers().banner());
        // No pause of the banner's length is held, so the repeated answer did not start a banner
        // at all: b and c count as announced too, though only a was shown.
        QCOMPARE(rig.clock->waitingFor(QVNFeedbackOverlayModel::bannerTime.count()), 0);
    }

    void aNewerBannerOutlivesTheFirstOnesTimer()
    {
        OverlayRig rig;
        rig.script->notifications = unread(1, {notification(u"a"_qs)});
        rig.model->counts().updateMessages();
        HeldClock::settle();
        rig.script->notifications = unread(2, {notification(u"a"_qs), notification(u"b"_qs)});
        rig.model->counts().updateMessages();
        HeldClock::settle();
        // Only b is new in the second answer, as a was announced before. So b is shown and more is
        // 0, although unreadCount is 2.
        QCOMPARE(rig.model->layers().banner()->news.id, u"b"_qs);
        QCOMPARE(rig.model->layers().banner()->more, 0);
        QCOMPARE(rig.clock->waitingFor(QVNFeedbackOverlayModel::bannerTime.count()), 2);
        // The oldest pause belongs to a's banner. A timer that cleared whatever banner is up would
        // cut b short here, so each one may only take down its own.
        rig.clock->releaseOldest(QVNFeedbackOverlayModel::bannerTime.count());
        QVERIFY(rig.model->layers().banner());
        QCOMPARE(rig.model->layers().banner()->news.id, u"b"_qs);
        rig.clock->release(QVNFeedbackOverlayModel::bannerTime.count());
        QVERIFY(!rig.model->layers().banner());
    }

    void tappingABannerOpensWhatItsNewsAsksFor_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("sheet");
        QTest::newRow("a fix to retest") << u"fixed"_qs << int(OverlaySheet::retests);
        QTest::newRow("any other news") << u"accepted"_qs << int(OverlaySheet::notifications);
    }
    void tappingABannerOpensWhatItsNewsAsksFor()
    {
        QFETCH(QString, type);
        QFETCH(int, sheet);
        OverlayRig rig;
        // The type column fills the notification's status; its own type stays "bug_status" in both
        // rows.
        rig.script->notifications = unread(1, {notification(u"a"_qs, type)});
        rig.model->counts().updateMessages();
        HeldClock::settle();
        rig.model->bannerTapped();
        QVERIFY(!rig.model->layers().banner());
        QVERIFY(rig.model->isOpen(OverlaySheet(sheet)));
        // Picks whichever of the two sheets was not expected, to show that the tap opened one and
        // not both.
        QVERIFY(!rig.model->isOpen(OverlaySheet(sheet == int(OverlaySheet::retests) ? int(OverlaySheet::notifications)
                                                                                    : int(OverlaySheet::retests))));
    }

    void thePollRunsOnlyWhileReadyAndActive_data()
    {
        QTest::addColumn<bool>("ready");
        QTest::addColumn<QString>("phases");
        QTest::addColumn<bool>("polling");
        QTest::newRow("active and ready") << true << u"active"_qs << true;
        QTest::newRow("active, not ready") << false << u"active"_qs << false;
        // Inactive leaves a running poll alone but does not start one, as the last row shows.
        QTest::newRow("inactive keeps it") << true << u"active inactive"_qs << true;
        QTest::newRow("background stops it") << true << u"active background"_qs << false;
        QTest::newRow("back again") << true << u"active background active"_qs << true;
        QTest::newRow("never active") << true << u"inactive"_qs << false;
    }
    void thePollRunsOnlyWhileReadyAndActive()
    {
        QFETCH(bool, ready);
        QFETCH(QString, phases);
        QFETCH(bool, polling);
        // The second argument repeats the default and is given only to reach the third.
        OverlayRig rig({}, true, ready);
        for (const QString& phase : phases.split(u' '))
            rig.model->forward(phase == u"active"_qs         ? ScenePhase::active
                                   : phase == u"inactive"_qs ? ScenePhase::inactive
                                                             : ScenePhase::background);
        HeldClock::settle();
        QCOMPARE(rig.model->polling(), polling);
        // Becoming active fetches the notifications by itself, so only what is added after the
        // released pause belongs to the poll. For "active background active" that is still 1: the
        // restarted poll does not run beside the first.
        const qsizetype before = rig.count(unreadFetch);
        rig.clock->release(pollMs);
        QCOMPARE(rig.count(unreadFetch) - before, polling ? 1 : 0);
    }

    void theFirstPollComesOneMinuteAfterTheActiveUpdate()
    {
        OverlayRig rig;
        rig.model->forward(ScenePhase::active);
        HeldClock::settle();
        // The fetch at the end of this list belongs to the active update, not to the poll. The
        // poll begins with its wait, so the second fetch comes only once that minute is released.
        QCOMPARE(rig.script->calls,
                 (QStringList{u"resumed"_qs, u"tokenReady"_qs, u"refreshAccess:fresh"_qs, unreadFetch}));
        QCOMPARE(rig.clock->waitingFor(pollMs), 1);
        rig.clock->release(pollMs);
        QCOMPARE(rig.count(unreadFetch), 2);
        // The poll fetches the notifications only, and waits again.
        QCOMPARE(rig.count(u"crashes"_qs), 0);
        QCOMPARE(rig.clock->waitingFor(pollMs), 1);
    }

    void losingAccessClosesTheMenuAndStopsThePoll()
    {
        OverlayRig rig;
        rig.model->forward(ScenePhase::active);
        rig.model->shortcutToggleMenu();
        HeldClock::settle();
        QVERIFY(rig.model->layers().expanded());
        rig.setReady(false);
        // Nothing settles between losing access and these checks, so the menu and the poll have to
        // stop within the call itself.
        QVERIFY(!rig.model->layers().expanded());
        QVERIFY(!rig.model->polling());
        const qsizetype before = rig.count(unreadFetch);
        // Ending the minute that was begun before access was lost must not bring one more fetch.
        rig.clock->release(pollMs);
        QCOMPARE(rig.count(unreadFetch), before);
    }

    void anInactivePhaseOnlyLeavesACrumb()
    {
        OverlayRig rig;
        rig.model->forward(ScenePhase::inactive);
        HeldClock::settle();
        // The exact list matters: unlike the active phase, this one brings no token check and no
        // fetch.
        QCOMPARE(rig.script->calls, QStringList{u"inactive"_qs});
        QVERIFY(!rig.model->polling());
    }

    void theMoneyModeIsFetchedOnlyWhenShownAndUnknown_data()
    {
        QTest::addColumn<bool>("compensation");
        QTest::addColumn<bool>("known");
        QTest::addColumn<bool>("fetched");
        QTest::newRow("shown, unknown") << true << false << true;
        QTest::newRow("shown, known") << true << true << false;
        // The mode is unknown here as in the first row, so it is the option alone that prevents
        // the call.
        QTest::newRow("not shown") << false << false << false;
    }
    void theMoneyModeIsFetchedOnlyWhenShownAndUnknown()
    {
        QFETCH(bool, compensation);
        QFETCH(bool, known);
        QFETCH(bool, fetched);
        OverlayOptions options;
        options.showCompensation = compensation;
        OverlayRig rig(options);
        rig.script->moneyKnown = known;
        rig.model->prefetchMoneyMode();
        HeldClock::settle();
        QCOMPARE(rig.count(u"money"_qs), fetched ? 1 : 0);
    }

    void theBriefingComesOnceUntilThereIsNewNews()
    {
        OverlayRig rig;
        rig.script->notifications = unread(1, {notification(u"a"_qs)});
        // With news that has not been briefed yet, the tap opens the briefing and leaves the menu
        // closed.
        rig.model->tapButton();
        HeldClock::settle();
        QVERIFY(rig.model->isOpen(OverlaySheet::briefing));
        QCOMPARE(rig.model->briefing()->handle, std::optional<QString>(u"ada"_qs));
        QCOMPARE(rig.model->briefing()->unread, 1);
        QVERIFY(!rig.model->layers().expanded());
        rig.model->briefingPicked(QVNBriefingAction::retests);
        // Picking closes the briefing at once, but the picked sheet opens only after
        // briefingDelay, so in between neither is open.
        QVERIFY(!rig.model->isOpen(OverlaySheet::briefing));
        QVERIFY(!rig.model->isOpen(OverlaySheet::retests));
        rig.clock->release(QVNFeedbackOverlayModel::briefingDelay.count());
        QVERIFY(rig.model->isOpen(OverlaySheet::retests));
        // There are no views here, so the test itself tells the model that the sheet has closed.
        rig.model->sheetClosed(OverlaySheet::retests);

        // Same day and same news: the tap goes straight to the menu.
        rig.model->tapButton();
        HeldClock::settle();
        QVERIFY(!rig.model->isOpen(OverlaySheet::briefing));
        QVERIFY(rig.model->layers().expanded());

        // This tap is there to close the menu, so that the next one is an opening tap. By then b
        // has arrived, which brings the briefing back on the same day.
        rig.model->tapButton();
        rig.script->notifications = unread(2, {notification(u"a"_qs), notification(u"b"_qs)});
        rig.model->tapButton();
        HeldClock::settle();
        QVERIFY(rig.model->isOpen(OverlaySheet::briefing));
        rig.model->sheetClosed(OverlaySheet::briefing);

        // The next local day the briefing comes again with the same news.
        rig.model->tapButton();
        HeldClock::settle();
        QVERIFY(rig.model->layers().expanded());
        // Closes the menu again before the date moves on. The model asks the rig for the time
        // through a callback, so changing rig.now is enough and no rebuild is needed.
        rig.model->tapButton();
        rig.now = rig.now.addDays(1);
        rig.model->tapButton();
        HeldClock::settle();
        QVERIFY(rig.model->isOpen(OverlaySheet::briefing));
    }
};

TAVRIN_TEST(OverlayPollingTest)
#include "OverlayPollingTest.moc"
