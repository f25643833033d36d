/*
 * Opens the real main window on three made-up sessions, waits until the list and the waiting
 * session's page have filled, and saves one picture per window size. initTestCase writes the
 * session files and a transcript into temporary folders and points two environment variables at
 * them before any row builds a store. Each row then creates its own ShellFixture and follows the
 * data from the store's state to the widgets. The folders are shared by the rows, while the window
 * is released after each one.
 */
#include "Tavrin/Agents/Views/AgentViews.h"
#include "Tavrin/Agents/Views/SessionPage.h"
#include "Tavrin/Agents/Views/SessionsList.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/Doorman/DoormanStore.h"
#include "Tavrin/Doorman/Views/DoormanViews.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/MainWindow/Views/MainWindowView.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "tests/Tavrin/App/ScreenChecks.h"
#include "tests/Tavrin/App/XScreen.h"
#include "tests/Tavrin/MainWindow/Shell/ShellFixture.h"
#include "tests/Tavrin/Usage/Sessions/PeekLines.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::test::peek;
using test::ShellFixture;

namespace {

// The file is named after the id. The process id is the test's own, so it belongs to a process
// that is alive throughout. Times are milliseconds counted back from now: a session with
// minutesAgo 12 changed its status 720000 ms ago, and each one started three hours ago. Such
// values fit a double exactly.
void writeScreenSession(const QString& folder, const QString& id, const QString& cwd, const QString& status,
                        qint64 minutesAgo, const QString& entrypoint)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const QJsonObject object{{u"pid"_qs, qint64(QCoreApplication::applicationPid())},
                             {u"sessionId"_qs, id},
                             {u"cwd"_qs, cwd},
                             {u"status"_qs, status},
                             {u"entrypoint"_qs, entrypoint},
                             {u"startedAt"_qs, double(now - 3 * 3600000)},
                             {u"statusUpdatedAt"_qs, double(now - minutesAgo * 60000)},
                             {u"messagingSocketPath"_qs, QString(u"/tmp/claude-"_qs + id + u".sock"_qs)}};
    test::writeFile(folder + u'/' + id + u".json"_qs, QJsonDocument(object).toJson());
}

} // namespace

// The Sessions list and a waiting session's page in the main window, as a user sees them on a
// display, at the usual window size and at the window's smallest.
class SessionsScreensTest final : public QObject {
    Q_OBJECT

    QTemporaryDir m_sessions;
    // Both folders are deleted along with the test object, so they outlast every row.
    QTemporaryDir m_transcripts;

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("BRUMMHOLT_SESSIONS_DIR", m_sessions.path().toUtf8());
        qputenv("BRUMMHOLT_TRANSCRIPTS_DIR", m_transcripts.path().toUtf8());
        // One session for each status: waiting, busy and idle. The ids reappear below: "deploy"
        // names the transcript, the page to open and the peek that is waited for.
        writeScreenSession(m_sessions.path(), u"deploy"_qs, u"/home/me/dev/shop-backend"_qs, u"waiting"_qs, 12,
                           u"cli"_qs);
        writeScreenSession(m_sessions.path(), u"docs"_qs, u"/home/me/dev/handbook"_qs, u"busy"_qs, 3,
                           u"claude-desktop"_qs);
        writeScreenSession(m_sessions.path(), u"tidy"_qs, u"/home/me/dev/scripts"_qs, u"idle"_qs, 40, u"cli"_qs);
        const QString prompt =
            u"The checkout test fails since the tax change. Find out why, fix it and deploy to staging when the suite is green."_qs;
        const QString answer =
            u"The **tax rounding** moved into `Cart::total()`, so the test summed twice. I fixed the "
            u"test, ran the suite (412 passed) and now want to deploy — see [the log](https://ci.example.com/1)."_qs;
        // The folder name is the session's working directory with each slash turned into a dash,
        // /home/me/dev/shop-backend becoming -home-me-dev-shop-backend, and the file name is the
        // session id. The last record is a Bash call with no result after it, the request that the
        // page is expected to show.
        test::writeFile(
            m_transcripts.path() + u"/-home-me-dev-shop-backend/deploy.jsonl"_qs,
            userSays(prompt, u"2026-03-02T10:00:00.000Z"_qs) + assistantSays(answer, u"2026-03-02T10:04:00Z"_qs)
                + record(u"assistant"_qs,
                         QJsonArray{toolUse(u"t1"_qs, u"Bash"_qs,
                                            {{u"command"_qs, u"./scripts/deploy.sh --env staging --wait"_qs}})}));
    }

    // The variables belong to the process, so left set they would go on pointing at folders that
    // are about to be deleted.
    void cleanupTestCase()
    {
        qunsetenv("BRUMMHOLT_SESSIONS_DIR");
        qunsetenv("BRUMMHOLT_TRANSCRIPTS_DIR");
    }

    // The row's fixture is a local of the test function, so it is already destroyed when the
    // window is released here.
    void cleanup() { MainWindow::release(); }

    void sessionsOnScreen_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1440x900") << QSize(1440, 900);
        QTest::newRow("minimum") << QSize(1100, 700);
    }

    void sessionsOnScreen()
    {
        QFETCH(QSize, size);
        ShellFixture fixture(ShellFixture::Features::None);
        fixture.store().attach<SteeringStore>();
        fixture.store().attach<DoormanStore>(DoormanPeers{});
        registerDoormanViews(fixture.registry());
        registerAgentViews(fixture.registry());

        // The part after "ses:" has to match the id of a session written in initTestCase.
        MainWindow::show(MainList::Sessions, u"ses:deploy"_qs);
        MainWindowView* window = MainWindow::window();
        QVERIFY(window);
        window->resize(size);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // A window cannot become smaller than its minimum, so the larger value counts in each
        // direction: with a minimum of 1120x680, asking for 1100x700 would give 1120x700.
        QCOMPARE(window->size(), size.expandedTo(window->minimumSize()));
        // Showing the list reads the sessions and then their peeks off the GUI thread.
        QTRY_COMPARE(fixture.store().state().claudeSessions.size(), size_t(3));
        QTRY_VERIFY(fixture.store().state().sessionPeeks.contains(u"deploy"_qs));
        auto* list = window->findChild<SessionsList*>();
        QVERIFY(list);
        // The store's state changes before the widgets follow, so the list's text is polled
        // separately.
        QTRY_VERIFY(list->texts().contains(u"Waiting for you"_qs));
        auto* page = window->findChild<SessionPage*>();
        QVERIFY(page);
        // The lookup is repeated inside the polling, because the label may not exist until the
        // peek has reached the page; a pointer fetched once could stay null.
        QTRY_VERIFY(page->findChild<KitLabel*>(u"asksToRun"_qs));
        QTest::qWait(400); // let the window draw before the picture is taken
        // On failure the message lists the labels that are still cut off, which tells more than a
        // bare count.
        QTRY_VERIFY2(test::screenChecks::cutLabels(*page).isEmpty(),
                     qPrintable(test::screenChecks::cutLabels(*page).join(u" | "_qs)));
        // The row's tag keeps the pictures apart: "Sessions-1440x900" and "Sessions-minimum".
        const QString name = u"Sessions-"_qs + QString::fromUtf8(QTest::currentDataTag());
        // The whole screen is grabbed and then cropped to the window, so anything lying over the
        // window would be in the picture too.
        QVERIFY(test::xscreen::save(test::xscreen::grab().copy(window->geometry()), name));
    }
};

TAVRIN_TEST(SessionsScreensTest)

#include "SessionsScreensTest.moc"
