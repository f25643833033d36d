/*
 * Takes pictures of the sessions and orchestrator pages in the main window at two sizes and fails
 * when a label stays cut. Shared session and transcript files are written once, and environment
 * variables point the application to them and to a fake Claude command. A test then builds the
 * store with its views, shows the window by route, waits for data that arrives in the background,
 * fills in a field where needed and saves the picture. Views have to be registered before the
 * window is shown, and the window is released after each test row.
 */
#include "Tavrin/DesignKit/GrowingTextField.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/Doorman/DoormanStore.h"
#include "Tavrin/Doorman/Views/DoormanViews.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/MainWindow/Views/MainWindowView.h"
#include "Tavrin/Orchestrator/OrchestratorStore.h"
#include "Tavrin/Orchestrator/Views/OrchestratorPage.h"
#include "Tavrin/Orchestrator/Views/OrchestratorViews.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "Tavrin/Usage/UsageStore.h"
#include "Tavrin/Usage/Views/SessionPage.h"
#include "Tavrin/Usage/Views/SessionsList.h"
#include "Tavrin/Usage/Views/UsageViews.h"
#include "tests/Tavrin/AI/AgentFixtures.h"
#include "tests/Tavrin/Usage/Sessions/PeekLines.h"
#include "tests/Tavrin/Usage/UsageOf.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/screen/ScreenChecks.h"
#include "tests/support/screen/XScreen.h"
#include "tests/support/shell/ShellFixture.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::test::peek;
using test::ShellFixture;

namespace {

void writeScreenSession(const QString& folder, const QString& id, const QString& cwd, const QString& status,
                        qint64 minutesAgo, const QString& entrypoint)
{
    // Times are milliseconds since the epoch: 12 minutes ago becomes now minus 720000, and the
    // start lies three hours, 10800000, back.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The test's own process id, so the session's process is alive for as long as the test runs.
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

// The main window over a store with the features the sessions pages use.
struct ScreenWindow {
    ScreenWindow()
    {
        // The slices are attached before the views that are registered for them; the orchestrator
        // takes the usage slice as an argument, so that one is made or fetched first.
        fixture.store().attach<SteeringStore>();
        fixture.store().attach<DoormanStore>(DoormanPeers{});
        fixture.store().attach<OrchestratorStore>(fixture.store().attachOnce<UsageStore>());
        registerDoormanViews(fixture.registry());
        registerUsageViews(fixture.registry(), [&store = fixture.store()] { return store.now(); });
        registerOrchestratorViews(fixture.registry(), fixture.registry().attachSlice<UsageStore>());
    }
    // Initialised before the constructor body runs, although it is declared below it.
    ShellFixture fixture{ShellFixture::Features::None};
};

// Shows the window at `size`; the window, or nullptr.
MainWindowView* showScreen(const QString& route, QSize size)
{
    MainWindow::show(MainList::Sessions, route);
    MainWindowView* window = MainWindow::window();
    if (!window)
        return nullptr;
    window->resize(size);
    // Resizing comes first, so the exposed window already has the wanted size; a window that is
    // not exposed in time counts as none.
    return QTest::qWaitForWindowExposed(window) ? window : nullptr;
}

// Once the window has drawn and no label of the page is cut, its picture is saved as the
// prefix and the size's tag; false when a label stays cut or the picture was not saved.
bool pictured(QWidget& page, QWidget& window, const QString& prefix)
{
    // Texts may arrive or wrap late, so a cut label only counts when it is still cut after the
    // wait.
    if (!QTest::qWaitFor([&page] { return test::screenChecks::cutLabels(page).isEmpty(); }))
        return false;
    // The row's name keeps the sizes apart, as in Sessions-1440x900 and Sessions-minimum.
    const QString name = prefix + QString::fromUtf8(QTest::currentDataTag());
    return test::xscreen::save(test::xscreen::drawnGrab(window), name);
}

// The first button with the text, hidden or not, or nullptr.
QPushButton* screenButton(QWidget& page, const QString& text)
{
    for (QPushButton* button : page.findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

} // namespace

// The Sessions list and a waiting session's page in the main window, as a user sees them on a
// display, at the usual window size and at the window's smallest.
class SessionsScreensTest final : public QObject {
    Q_OBJECT

    QTemporaryDir m_sessions;
    QTemporaryDir m_transcripts;

private Q_SLOTS:
    void initTestCase()
    {
        // Set before a window exists, so the first reading of the sessions already uses the
        // temporary folders.
        qputenv("BRUMMHOLT_SESSIONS_DIR", m_sessions.path().toUtf8());
        qputenv("BRUMMHOLT_TRANSCRIPTS_DIR", m_transcripts.path().toUtf8());
        const QString bin = test::homeDir() + u"/screens-bin"_qs;
        QDir().mkpath(bin);
        QFile::link(test::fakeClaude(), bin + u"/claude"_qs);
        qputenv("TAVRIN_TOOL_PATH", (bin + u":/usr/bin:/bin"_qs).toUtf8());
        // One session each for waiting, busy and idle, with ages relative to now, so the shown
        // durations do not depend on the day of the run.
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
        // Asked 20 minutes ago and answered before the session began to wait, 12 minutes ago.
        const auto minutesAgo = [](int minutes) {
            return QDateTime::currentDateTimeUtc().addSecs(-60 * minutes).toString(Qt::ISODateWithMs);
        };
        // The folder is the session's working directory with dashes for slashes and the file
        // carries its id; that ties the transcript to the deploy session. The tool use comes last
        // and has no result, so the page shows its command as one the session asks to run.
        test::writeFile(
            m_transcripts.path() + u"/-home-me-dev-shop-backend/deploy.jsonl"_qs,
            userSays(prompt, minutesAgo(20)) + assistantSays(answer, minutesAgo(14))
                + record(u"assistant"_qs,
                         QJsonArray{toolUse(u"t1"_qs, u"Bash"_qs,
                                            {{u"command"_qs, u"./scripts/deploy.sh --env staging --wait"_qs}})}));
    }

    void cleanupTestCase()
    {
        qunsetenv("TAVRIN_TOOL_PATH");
        qunsetenv("BRUMMHOLT_SESSIONS_DIR");
        qunsetenv("BRUMMHOLT_TRANSCRIPTS_DIR");
    }

    // Runs after each row, so the next one gets a window over its own store.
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
        ScreenWindow screen;
        ShellFixture& fixture = screen.fixture;
        MainWindowView* window = showScreen(u"ses:deploy"_qs, size);
        QVERIFY(window);
        // A window cannot be smaller than its minimum: were that 1100 by 720, the request for 1100
        // by 700 would have to end at 1100 by 720.
        QCOMPARE(window->size(), size.expandedTo(window->minimumSize()));
        // Showing the list reads the sessions and then their peeks off the GUI thread.
        QTRY_COMPARE(test::usageOf(fixture.store()).state().claudeSessions.size(), size_t(3));
        QTRY_VERIFY(test::usageOf(fixture.store()).state().sessionPeeks.contains(u"deploy"_qs));
        auto* list = window->findChild<SessionsList*>();
        QVERIFY(list);
        QTRY_VERIFY(list->texts().contains(u"Waiting for you"_qs));
        auto* page = window->findChild<SessionPage*>();
        QVERIFY(page);
        // This label appears once the transcript's open Bash call has been read, so the picture is
        // not taken too early.
        QTRY_VERIFY(page->findChild<KitLabel*>(u"asksToRun"_qs));
        QVERIFY2(pictured(*page, *window, u"Sessions-"_qs),
                 qPrintable(test::screenChecks::cutLabels(*page).join(u" | "_qs)));
    }

    // A message sent word for word, a second one half typed over two lines.
    void aSentMessageOnScreen_data() { sessionsOnScreen_data(); }
    void aSentMessageOnScreen()
    {
        QFETCH(QSize, size);
        // The fake reports a message to the socket path written for the deploy session, with the
        // same text the test types below; then it gives its result.
        test::FakeClaudeScript claude({{u"default.jsonl"_qs,
                                        test::claudeSendMessageLine(u"uds:/tmp/claude-deploy.sock"_qs,
                                                                    u"Please hold the deploy until I am back."_qs)
                                            + test::claudeResultLine(u"sent"_qs)}});
        ScreenWindow screen;
        MainWindowView* window = showScreen(u"ses:deploy"_qs, size);
        QVERIFY(window);
        auto* page = window->findChild<SessionPage*>();
        QVERIFY(page);
        QTRY_VERIFY(page->findChild<KitLabel*>(u"asksToRun"_qs));
        auto* field = page->findChild<GrowingTextField*>(u"sessionMessage"_qs);
        QVERIFY(field);
        field->setPlainText(u"Please hold the deploy until I am back."_qs);
        screenButton(*page, u"Send"_qs)->click();
        // Sending runs the fake command in the background, and this label marks the message as
        // sent and unanswered.
        QTRY_VERIFY_WITH_TIMEOUT(page->findChild<KitLabel*>(u"noReplyYet"_qs), 20000);
        // Filled only after the send is through, so the picture holds the sent message and the new
        // draft together.
        field->setPlainText(u"Then run the checkout suite again\nand tell me the tax totals."_qs);
        QCOMPARE(field->shownLines(), 2);
        QTRY_COMPARE(field->verticalScrollBar()->maximum(), 0); // both lines in sight
        // The detail column scrolls down to the section, as a user does at the smallest size.
        for (QWidget* above = page->parentWidget(); above; above = above->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(above)) {
                area->ensureWidgetVisible(page->findChild<QWidget*>(u"sendSection"_qs), 0, 0);
                // The nearest scroll area is enough; outer ones stay as they are.
                break;
            }
        QVERIFY2(pictured(*page, *window, u"SessionSend-"_qs),
                 qPrintable(test::screenChecks::cutLabels(*page).join(u" | "_qs)));
    }

    // The orchestrator page with one answered question and the next one being typed.
    void theOrchestratorOnScreen_data() { sessionsOnScreen_data(); }
    void theOrchestratorOnScreen()
    {
        QFETCH(QSize, size);
        // The answer mixes bold text, a blank line and a list, so the picture also covers wrapped
        // and formatted text.
        test::FakeClaudeScript claude(
            {{u"default.jsonl"_qs,
              test::claudeResultLine(u"**shop-backend** wartet seit 12 Minuten auf dich: es will nach Staging "
                                     u"deployen.\n\n- **handbook** arbeitet.\n- **scripts** ist frei und kann zu."_qs,
                                     u"orch-1"_qs)}});
        ScreenWindow screen;
        // The slice ScreenWindow attached, which the page works on too, so its state tells when
        // the answer is in.
        auto& orchestrator = screen.fixture.store().slice<OrchestratorStore>();
        MainWindowView* window = showScreen(u"orchestrator"_qs, size);
        QVERIFY(window);
        auto* page = window->findChild<OrchestratorPage*>();
        QVERIFY(page);
        page->ask(u"What needs me right now?"_qs);
        // Not being busy is also true before the question has started, so a turn is asked for as
        // well.
        QTRY_VERIFY_WITH_TIMEOUT(!orchestrator.orchestratorTurns().empty() && !orchestrator.orchestratorBusy(), 20000);
        auto* field = page->findChild<GrowingTextField*>(u"question"_qs);
        QVERIFY(field);
        field->setPlainText(u"And which of them\ncan I close tonight?"_qs);
        // Two lines must be shown, so the line break has made the field grow.
        QCOMPARE(field->shownLines(), 2);
        QVERIFY2(pictured(*page, *window, u"Orchestrator-"_qs),
                 qPrintable(test::screenChecks::cutLabels(*page).join(u" | "_qs)));
    }
};

TAVRIN_TEST(SessionsScreensTest)

#include "SessionsScreensTest.moc"
