/*
 * Checks how the notification manager words, tracks and answers notifications, with a fake
 * notification center in place of the desktop. A post goes through the manager to the fake, which
 * answers with an id; the tests then emit the fake's signals to play the user's click or the
 * closing. For a known id, the click data is turned into a route for the router, while a
 * notification without click data has its answer passed on as a signal. Routes are followed from
 * the event loop, so the tests let queued calls run before they count. The table tests check the
 * choice of route and of web addresses on their own.
 */
#include "Tavrin/MenuBar/NotificationManager.h"
#include "Tavrin/MenuBar/NoticeRoute.h"
#include "Tavrin/Platform/ReEntryActions.h"
#include "tests/support/QueuedCalls.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/FakeDesktopOpener.h"
#include "tests/support/store/FakeNotificationCenter.h"

#include <QSignalSpy>
#include <QtTest>

using namespace tavrin;
using Kind = NoticeRoute::Kind;
using test::FakeNotificationCenter;

// Lets the enum be a column type of the test tables, which keep their values by meta type. The
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(NoticeRoute::Kind)

namespace {

// Posts through the manager and waits for the fake desktop's id.
quint32 postedId(NotificationManager& manager, const LocalNotification& notification)
{
    std::optional<quint32> id;
    // A refused post is stored as 0, so has_value() only tells that the answer has come, not that
    // it was a success.
    manager.post(notification, [&id](Result<quint32> posted) { id = posted ? *posted : 0; });
    // On a timeout QTRY_VERIFY leaves the enclosing function with a plain return, which would not
    // compile in one that returns a number. The lambda takes that return, and the function goes on
    // to give 0.
    [&] { QTRY_VERIFY(id.has_value()); }();
    return id.value_or(0);
}

// Sets no actions of its own, so an action seen on the posted notification was added by the
// manager.
LocalNotification withClick(const QString& key, const QVariant& value)
{
    LocalNotification notification{QStringLiteral("Title"), QStringLiteral("Body"), {}};
    notification.clickData.insert(key, value);
    return notification;
}

} // namespace

class NotificationManagerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void routes_data()
    {
        QTest::addColumn<QVariantMap>("clickData");
        QTest::addColumn<QString>("action");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("target");

        // One set of click data is answered in four ways; the open button and a click on the body
        // must lead to the same place.
        const QVariantMap nudge{{"nudgePath", "/p/a"}};
        QTest::newRow("nudge start") << nudge << "NUDGE_START" << Kind::startNudge << "/p/a";
        QTest::newRow("nudge skip") << nudge << "NUDGE_SKIP" << Kind::snoozeNudge << "/p/a";
        QTest::newRow("nudge open button") << nudge << "NUDGE_OPEN" << Kind::openNudgeCockpit << "/p/a";
        QTest::newRow("nudge body click") << nudge << "default" << Kind::openNudgeCockpit << "/p/a";
        const QVariantMap gem{{"projectPath", "/p/g"}};
        QTest::newRow("gem button") << gem << "OPEN_PROJECT" << Kind::openProject << "/p/g";
        QTest::newRow("gem body click") << gem << "default" << Kind::openProject << "/p/g";
        // An action that does not fit the click data gives no route, and the target stays empty
        // although a path is present.
        QTest::newRow("gem, another button") << gem << "SOMETHING" << Kind::none << "";
        QTest::newRow("to-dos") << QVariantMap{{"openTodos", true}} << "default" << Kind::openTodos << "";
        // Only a real boolean counts. The text "true" is passed over, so the project path next to
        // it decides.
        QTest::newRow("to-dos as text counts as absent")
            << QVariantMap{{"openTodos", "true"}, {"projectPath", "/p/g"}} << "default" << Kind::openProject << "/p/g";
        QTest::newRow("advice before dashboard")
            << QVariantMap{{"openAdvice", true}, {"openDashboard", true}} << "default" << Kind::openAdvice << "";
        QTest::newRow("dashboard") << QVariantMap{{"openDashboard", true}} << "openDashboard" << Kind::openDashboard
                                   << "";
        // With two keys present the order of precedence shows: the nudge wins over the to-dos, as
        // advice wins over the dashboard above.
        QTest::newRow("nudge before to-dos")
            << QVariantMap{{"nudgePath", "/p/a"}, {"openTodos", true}} << "default" << Kind::openNudgeCockpit << "/p/a";
        // Of the openURL rows only this one gives a link. The others end in Kind::none with an
        // empty target, so the refused address is not carried further.
        QTest::newRow("web link") << QVariantMap{{"openURL", "https://example.org/a"}} << "default" << Kind::openLink
                                  << "https://example.org/a";
        QTest::newRow("file link is not opened")
            << QVariantMap{{"openURL", "file:///etc/passwd"}} << "default" << Kind::none << "";
        QTest::newRow("share link is not opened")
            << QVariantMap{{"openURL", "smb://host/share"}} << "default" << Kind::none << "";
        QTest::newRow("custom scheme is not opened")
            << QVariantMap{{"openURL", "vscode://run?x"}} << "default" << Kind::none << "";
        QTest::newRow("text that is no link") << QVariantMap{{"openURL", "buy milk"}} << "default" << Kind::none << "";
        QTest::newRow("nothing") << QVariantMap{} << "default" << Kind::none << "";
    }
    void routes()
    {
        QFETCH(QVariantMap, clickData);
        QFETCH(QString, action);
        QFETCH(Kind, kind);
        QFETCH(QString, target);
        QCOMPARE(NoticeRoute::of(action, clickData), (NoticeRoute{kind, target}));
    }

    void webAddresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("web");
        QTest::newRow("https") << "https://example.org/x?y=1" << true;
        QTest::newRow("http upper case") << "HTTP://example.org" << true;
        QTest::newRow("padded") << "  https://example.org  " << true;
        QTest::newRow("file") << "file:///home/u/.ssh/id_rsa" << false;
        QTest::newRow("smb") << "smb://nas/share" << false;
        QTest::newRow("custom") << "slack://open" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("no host") << "https:///path" << false;
        QTest::newRow("plain text") << "remember this" << false;
    }
    void webAddresses()
    {
        QFETCH(QString, text);
        QFETCH(bool, web);
        test::FakeDesktopOpener desktop;
        QCOMPARE(ReEntryActions::openAddress(desktop, text), web);
        // The return value alone would not show whether the desktop was asked, so the fake's
        // record must hold one request for a web address and none otherwise.
        QCOMPARE(desktop.asked().size(), web ? 1 : 0);
    }

    void clickDataGetsTheBodyClick()
    {
        FakeNotificationCenter desktop;
        NotificationManager manager(desktop);
        // Posted without any action, yet it must reach the desktop with one under the key
        // "default", the key a Linux desktop sends for a click on the body.
        postedId(manager, withClick("openTodos", true));
        postedId(manager, {"Plain", "Body", {{"OK", "Fine"}}});
        QCOMPARE(desktop.posted().at(0).actions.size(), 1);
        QCOMPARE(desktop.posted().at(0).actions.front().key, QStringLiteral("default"));
        QCOMPARE(desktop.posted().at(1).actions.size(), 1); // nothing to open: no click added
    }

    void noticesAreWordedForThisDesktop()
    {
        FakeNotificationCenter desktop;
        NotificationManager manager(desktop);
        postedId(manager,
                 {"Space on This Mac", "“This Mac” shows what can go; capture with ⌘⇧M.", {{"OK", "Show in Finder"}}});
        const LocalNotification& posted = desktop.posted().at(0);
        QCOMPARE(posted.title, QStringLiteral("Space on This Computer"));
        QCOMPARE(posted.body, QStringLiteral("“This Computer” shows what can go; capture with Ctrl+Shift+M."));
        // Only the label is reworded. The key comes back with the answer and must stay as the
        // poster gave it.
        QCOMPARE(posted.actions.front().label, QStringLiteral("Show in Files"));
        QCOMPARE(posted.actions.front().key, QStringLiteral("OK"));
    }

    void answersAreRoutedOnceAndOnlyForOwnIds()
    {
        FakeNotificationCenter desktop;
        NotificationManager manager(desktop);
        std::vector<NoticeRoute> routed;
        manager.setRouter([&routed](const NoticeRoute& route) { routed.push_back(route); });
        const quint32 id = postedId(manager, withClick("projectPath", "/p/g"));
        Q_EMIT desktop.actionInvoked(id + 100, "OPEN_PROJECT"); // another program's notification
        Q_EMIT desktop.actionInvoked(id, "OPEN_PROJECT");
        Q_EMIT desktop.actionInvoked(id, "OPEN_PROJECT"); // the same answer again
        QTRY_COMPARE(routed.size(), size_t(1));
        // The wait above ends with the first route. Running the remaining queue gives a wrongly
        // queued second one the chance to arrive before the count is checked again.
        QVERIFY(test::handleQueuedCalls(&manager)); // the routes are followed from the event loop
        QCOMPARE(routed.size(), size_t(1));
        QCOMPARE(routed.front(), (NoticeRoute{Kind::openProject, "/p/g"}));
    }

    void aClosedNotificationIsStale()
    {
        FakeNotificationCenter desktop;
        NotificationManager manager(desktop);
        int routed = 0;
        manager.setRouter([&routed](const NoticeRoute&) { ++routed; });
        QSignalSpy closed(&manager, &NotificationCenter::closed);
        const quint32 id = postedId(manager, withClick("openDashboard", true));
        QVERIFY(manager.isShown(id));
        // Closing comes before the click, so the manager has already forgotten the id when the
        // action arrives.
        Q_EMIT desktop.closed(id);
        QCOMPARE(closed.size(), 1);
        QVERIFY(!manager.isShown(id));
        Q_EMIT desktop.actionInvoked(id, "default");
        // Without this the count would be zero in any case, since a route is followed only once
        // the event loop runs.
        QVERIFY(test::handleQueuedCalls(&manager));
        QCOMPARE(routed, 0);
        Q_EMIT desktop.closed(id + 7); // not ours: not passed on
        QCOMPARE(closed.size(), 1);
    }

    void withoutClickDataThePosterAnswers()
    {
        FakeNotificationCenter desktop;
        NotificationManager manager(desktop);
        int routed = 0;
        manager.setRouter([&routed](const NoticeRoute&) { ++routed; });
        QSignalSpy answers(&manager, &NotificationCenter::actionInvoked);
        const quint32 id = postedId(manager, {"Plain", "Body", {{"OK", "Fine"}}});
        Q_EMIT desktop.actionInvoked(id, "OK");
        // An id the manager did not hand out is not passed on, so the count below stays at one.
        Q_EMIT desktop.actionInvoked(id + 1, "OK");
        QCOMPARE(answers.size(), 1);
        QCOMPARE(answers.front().at(0).toUInt(), id);
        QCOMPARE(answers.front().at(1).toString(), QStringLiteral("OK"));
        QCOMPARE(routed, 0);
    }

    void aRefusedNotificationIsNotKept()
    {
        FakeNotificationCenter desktop;
        // Set before the post, so that the very next notification is the one refused.
        desktop.refuseNext(1);
        NotificationManager manager(desktop);
        // Two layers: the optional tells whether the callback has run, the Result inside whether
        // the post succeeded. The refusal must reach the poster as an error text.
        std::optional<Result<quint32>> outcome;
        manager.post(withClick("openTodos", true), [&outcome](Result<quint32> posted) { outcome = posted; });
        QTRY_VERIFY(outcome.has_value());
        QVERIFY(!outcome->ok());
        QCOMPARE(outcome->error(), QStringLiteral("User notification authorization denied"));
    }
};

TAVRIN_TEST(NotificationManagerTest)
#include "NotificationManagerTest.moc"
