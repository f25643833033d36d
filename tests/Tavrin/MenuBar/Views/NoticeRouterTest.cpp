/*
 * Posts a nudge, a gem notice or a to-do reminder through a NotificationManager on a fake
 * notification centre, then emits the centre's actionInvoked signal and checks what the router
 * makes of the answer. Each test builds its own Routed, awaits the posting, confirms that exactly
 * one notification went out and only then answers it. Effects are read from recorded opener calls,
 * the nudge engagement in the configuration, the selected main list and the main window. Routes
 * are followed from the event loop, so expected results are polled for, while checks that nothing
 * happened first drain the queued calls.
 */
#include "Tavrin/MenuBar/Views/NoticeRouter.h"
#include "Tavrin/Goals/TodoStore.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/MainWindow/Views/MainWindowView.h"
#include "Tavrin/MenuBar/GemNotices.h"
#include "Tavrin/MenuBar/NotificationManager.h"
#include "Tavrin/Store/StoreHooks.h"
#include "tests/support/QueuedCalls.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/FakeDesktopOpener.h"
#include "tests/support/store/FakeNotificationCenter.h"
#include "tests/support/store/NudgeCandidate.h"
#include "tests/support/store/StoreFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

using namespace tavrin;
using test::FakeNotificationCenter;

namespace {

// A weekday at noon, local time: within the nudge's hours.
QDateTime routerNoon()
{
    // The date and time are fixed so that results don't depend on when the suite runs.
    return QDateTime(QDate(2026, 3, 10), QTime(12, 0));
}

// One store whose notifications pass through the centre the application runs, answered by the
// application's router.
struct Routed {
    // Declaration order matters: manager is built on desktop and registry on the fixture's store,
    // so each must come after what it uses. Destruction then runs in reverse.
    FakeNotificationCenter desktop;
    NotificationManager manager{desktop};
    test::StoreFixture fixture;
    MainRegistry registry{fixture.store()};
    QDateTime now = routerNoon();

    Routed()
    {
        // The clock lambda captures this and reads now at each call, so a Routed must stay at the
        // address where it was built.
        store().attach<GemNotices>().install(manager, [this] { return now; });
        manager.setRouter(noticeRouter(store()));
        MainWindow::use(registry);
    }
    WibbeltStore& store() { return fixture.store(); }
    GemNotices& notices() { return store().slice<GemNotices>(); }
    // The desktop's answer to the last notification posted.
    void answerLast(const QString& actionKey)
    {
        // The number posted serves as the id of the latest notification, which relies on the
        // centre numbering from 1 without gaps: after one posting the signal carries id 1.
        Q_EMIT desktop.actionInvoked(quint32(desktop.posted().size()), actionKey);
    }
};

} // namespace

class NoticeRouterTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this after every test function and data row, even when a failed QCOMPARE
    // returned early, so no window carries over into the to-do test, which expects none at first.
    void cleanup() { MainWindow::release(); }

    void answersToANudgeMoveItsEngagement_data()
    {
        // Column names and types must match the QFETCH calls in the test of the same name, since
        // Qt looks them up at run time.
        QTest::addColumn<QString>("actionKey");
        QTest::addColumn<qint64>("engagement");
        QTest::addColumn<QStringList>("opened");

        QTest::newRow("Start Today") << GemNotices::nudgeStartKey << qint64(1)
                                     << QStringList{QStringLiteral("agent /p/alpha: Write the importer")};
        // A refusal counts as minus one and must open nothing, hence the empty list.
        QTest::newRow("Not Today") << GemNotices::nudgeSkipKey << qint64(-1) << QStringList{};
        QTest::newRow("Open Project, project not discovered")
            << GemNotices::nudgeOpenKey << qint64(1) << QStringList{QStringLiteral("all projects")};
        QTest::newRow("a click, project not discovered")
            << QStringLiteral("default") << qint64(1) << QStringList{QStringLiteral("all projects")};
    }
    void answersToANudgeMoveItsEngagement()
    {
        QFETCH(QString, actionKey);
        QFETCH(qint64, engagement);
        QFETCH(QStringList, opened);

        Routed routed;
        QStringList seen;
        NoticeOpeners openers;
        // Every opener writes to the same list under its own prefix, so one comparison shows which
        // ran, with what arguments and how often.
        openers.startAgent = [&seen](const QString& path, const QString& step) {
            seen << QStringLiteral("agent ") + path + QStringLiteral(": ") + step;
        };
        openers.openEditor = [&seen](const QString& path) { seen << QStringLiteral("editor ") + path; };
        openers.showAllProjects = [&seen] { seen << QStringLiteral("all projects"); };
        routed.store().hooks().setNoticeOpeners(openers);
        FolderCache row;
        row.path = QStringLiteral("/p/alpha");
        row.data = WibbeltData();
        // This text comes back as the step handed to startAgent, giving "agent /p/alpha: Write the
        // importer".
        row.data->scoring.aiSuggestion = QStringLiteral("Write the importer");
        routed.store().setCachedFolders({row});
        routed.notices().setComebackCandidates(
            [] { return std::vector{test::nudgeCandidate(QStringLiteral("alpha"))}; });
        routed.fixture.await(routed.notices().maybeNudge());
        QCOMPARE(routed.desktop.posted().size(), size_t(1));

        Q_EMIT routed.desktop.actionInvoked(99, actionKey); // someone else's notification
        QVERIFY(test::handleQueuedCalls(&routed.manager)); // routes are followed from the event loop
        // An absent key also reads as 0, so this holds whether or not the project has an entry.
        QCOMPARE(routed.store().state().config.nudgeEngagement.value(QStringLiteral("/p/alpha")), qint64(0));
        routed.answerLast(actionKey);
        // Reads the configuration through load() rather than the store's state, so the new count
        // must have been saved.
        QTRY_COMPARE(WibbeltConfig::load().nudgeEngagement.value(QStringLiteral("/p/alpha")), engagement);
        // Compared once without polling, so the opener must have run by the time the saved count
        // is visible.
        QCOMPARE(seen, opened);
    }

    void aGemNoticeOpensItsProjectWithoutEngagement_data()
    {
        QTest::addColumn<QString>("actionKey");
        QTest::newRow("Open Project") << GemNotices::openProjectKey;
        QTest::newRow("a click") << QStringLiteral("default");
    }
    void aGemNoticeOpensItsProjectWithoutEngagement()
    {
        QFETCH(QString, actionKey);
        Routed routed;
        auto desktop = std::make_shared<test::FakeDesktopOpener>();
        routed.store().setDesktop(desktop);
        const GemEntry gem{QStringLiteral("gem"), 88, std::nullopt, QStringLiteral("/p/gem")};
        routed.fixture.await(routed.notices().notifyGems({gem}));
        QCOMPARE(routed.desktop.posted().size(), size_t(1));
        routed.answerLast(actionKey);
        QTRY_COMPARE(desktop->asked(), QStringList{QStringLiteral("folder /p/gem")});
        // Checked after the folder has opened, when the answer has demonstrably been routed.
        QVERIFY(routed.store().state().config.nudgeEngagement.isEmpty());
    }

    void clickingTheToDoReminderOpensTheList()
    {
        QDir(QFileInfo(TodoStore::todosFilePath()).absolutePath()).removeRecursively();
        Routed routed;
        TodoStore& todos = routed.store().attach<TodoStore>();
        routed.store().setClock([&routed] { return routed.now; });
        todos.installNotifications(routed.manager);
        Todo due;
        due.text = QStringLiteral("Due");
        // One hour before the fixed noon, so the to-do fell due at 11:00 by the clock set above.
        due.due = routed.now.addSecs(-3600);
        due.createdAt = routed.now.addDays(-3);
        todos.saveTodo(due);
        routed.fixture.await(todos.notifyDueTodos());
        QCOMPARE(routed.desktop.posted().size(), size_t(1));
        routed.store().set(&StoreState::mainList, MainList::Alle);

        Q_EMIT routed.desktop.actionInvoked(99, QStringLiteral("default")); // someone else's notice
        QVERIFY(test::handleQueuedCalls(&routed.manager));
        QCOMPARE(routed.store().state().mainList, MainList::Alle);
        QVERIFY(!MainWindow::window());
        routed.answerLast(QStringLiteral("default"));
        QTRY_COMPARE(routed.store().state().mainList, MainList::Todos);
        QVERIFY(MainWindow::window());
        QVERIFY(MainWindow::window()->isVisible());
    }
};

TAVRIN_TEST(NoticeRouterTest)
#include "NoticeRouterTest.moc"
