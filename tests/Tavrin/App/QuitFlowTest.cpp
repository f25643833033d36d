#include "Tavrin/Platform/QuitSignals.h"
#include "tests/Tavrin/Usage/Tokens/TranscriptFixture.h"
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/SanitizerTime.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/XvfbDisplay.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <csignal>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

namespace {

// The runs of the fake agent that answer from `script` (the program's own environment names
// the script too, so the command line tells the agent).
int agentsRunning(const QString& script)
{
    const QByteArray mark = "FAKE_CLAUDE_DIR=" + script.toUtf8();
    int count = 0;
    for (const QString& pid : QDir(u"/proc"_qs).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString folder = u"/proc/"_qs + pid;
        const QList<QByteArray> command = test::readFile(folder + u"/cmdline"_qs).split('\0');
        const bool agent = std::any_of(command.begin(), command.end(),
                                       [](const QByteArray& word) { return word.endsWith("/claude"); });
        if (agent && test::readFile(folder + u"/environ"_qs).split('\0').contains(mark))
            ++count;
    }
    return count;
}

// How far the token history's file says the transcript was read; -1 without a file or entry.
qint64 checkpointOffset(const QString& file, const QString& transcript)
{
    const QJsonObject history = QJsonDocument::fromJson(test::readFile(file)).object();
    return history.value(u"offsets"_qs).toObject().value(transcript).toInteger(-1);
}

// The first part of the token page's heading line: the history's count of today ("Today: …").
std::optional<QString> historyToday(RunningApp& app)
{
    const auto heading = app.waitForNode(
        [](const UITopologyNode& node) { return node.label && node.label->startsWith(u"Today: "_qs); });
    if (!heading)
        return std::nullopt;
    return heading->label->split(u" \u00b7 "_qs).first();
}

} // namespace

// Quitting ends the program at once, also while its work still runs: a user who presses Ctrl+Q
// does not wait for an agent's answer, nor leaves the agent running behind.
class QuitFlowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
    }

    void cleanup()
    {
        m_flow->reset();
        QDir(test::homeDir() + u"/.claude"_qs).removeRecursively();
    }

    void ctrlQEndsTheProgramWhileAnAgentRuns()
    {
        RunningApp::Options options;
        options.repositories = {u"atlas"_qs, u"beacon"_qs};
        RunningApp& app = m_flow->prepare(options);
        // The agent answers only after a minute: the fast pass is still running when the user quits.
        test::writeFile(app.claudeScript() + u"/default.sleep"_qs, "60");
        QVERIFY2(app.start(), qPrintable(app.error()));
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"alle"_qs}}).success);
        const auto window = app.waitForNode(test::windowOfClass(u"tavrin::MainWindowView"_qs));
        QVERIFY2(window, "no main window");
        QVERIFY(app.action(u"triage"_qs).success);
        // The fake agent counts its runs as it starts one.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(app.claudeScript() + u"/count"_qs), 30000);
        QVERIFY(agentsRunning(app.claudeScript()) > 0);

        quitOver(app, *window);
        if (QTest::currentTestFailed())
            return;
        // The agent it had started went with it.
        QTRY_COMPARE_WITH_TIMEOUT(agentsRunning(app.claudeScript()), 0, 2000);
    }

    // A sheet over the main window blocks the window's own shortcut; the key quits all the same.
    void ctrlQEndsTheProgramFromASheetOverTheWindow()
    {
        RunningApp::Options options;
        options.repositories = {u"atlas"_qs};
        RunningApp& app = m_flow->prepare(options);
        QVERIFY2(app.start(), qPrintable(app.error()));
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"alle"_qs}}).success);
        QVERIFY(app.action(u"goalSheet"_qs, {{u"project"_qs, u"atlas"_qs}}).success);
        const auto sheet = app.waitForNode(
            [](const UITopologyNode& node) { return node.label && *node.label == u"New Goal"_qs; });
        QVERIFY2(sheet, "no goal sheet");
        quitOver(app, *sheet);
    }

    // The desktop asks the program to quit with a signal (a logout or shutdown, `kill`, Ctrl+C
    // in its terminal, the terminal closed), and the program quits as on Ctrl+Q: what the quit
    // writes is written. Here the token history's file, which a pass that read little leaves to
    // the next save, or to the quit.
    void aQuitByTheDesktopWritesWhatCtrlQWrites_data()
    {
        QTest::addColumn<int>("signal"); // none: Ctrl+Q
        QTest::newRow("Ctrl+Q") << 0;
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void aQuitByTheDesktopWritesWhatCtrlQWrites()
    {
        QFETCH(int, signal);
        qunsetenv("BRUMMHOLT_TRANSCRIPTS_DIR");
        const QDateTime now = QDateTime::currentDateTimeUtc();
        RunningApp& app = m_flow->prepare(
            RunningApp::Options{.repositories = {u"atlas"_qs}, .environment = {{u"TZ"_qs, test::zoneAtNoon(now)}}});
        const QString atlas = app.projectPath(u"atlas"_qs);
        const QString transcript = test::homeDir() + u"/.claude/projects/-atlas/session.jsonl"_qs;
        const QString stamp = now.addSecs(-600).toString(Qt::ISODateWithMs);
        test::appendTo(transcript,
                       test::AssistantLine{u"m1"_qs, stamp, 800, 200, u"claude-sonnet-4-5"_qs, atlas}.bytes());
        const qint64 firstSize = QFileInfo(transcript).size();
        QVERIFY2(app.start(), qPrintable(app.error()));
        const QString history = app.supportFile(u"claude-token-days"_qs, u".json"_qs);
        // The first pass after the start saves what it read.
        QTRY_COMPARE_WITH_TIMEOUT(checkpointOffset(history, transcript), firstSize, 30000);

        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"mac"_qs}, {u"select"_qs, u"claude:tokens"_qs}}).success);
        const std::optional<QString> before = historyToday(app);
        QVERIFY2(before, "the token page shows no count of today");
        test::appendTo(transcript,
                       test::AssistantLine{u"m2"_qs, stamp, 4000, 1000, u"claude-sonnet-4-5"_qs, atlas}.bytes());
        const qint64 secondSize = QFileInfo(transcript).size();
        // A pass asked for while the first one still ends is left out: asked again until one ran.
        bool counted = false;
        for (int attempt = 0; attempt < 3 && !counted; ++attempt) {
            QVERIFY(app.action(u"claudeUsageRefresh"_qs).success);
            counted = QTest::qWaitFor([&] { return historyToday(app).value_or(*before) != *before; }, 15000);
        }
        QVERIFY2(counted, qPrintable(u"the history still counts "_qs + *before));
        // That pass read little: the file waits for the next save.
        QCOMPARE(checkpointOffset(history, transcript), firstSize);

        if (signal == 0) {
            const auto window = app.waitForNode(test::windowOfClass(u"tavrin::MainWindowView"_qs));
            QVERIFY2(window, "no main window");
            quitOver(app, *window);
        } else {
            QCOMPARE(::kill(pid_t(app.processId()), signal), 0);
            endsLikeAQuit(app, QuitSignals::nameOf(signal));
        }
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(checkpointOffset(history, transcript), secondSize);
    }

private:
    // Ctrl+Q with the pointer over `node` (without a window manager the keys go to the window
    // under the pointer); the program must have ended cleanly within 2 s.
    static void quitOver(RunningApp& app, const UITopologyNode& node)
    {
        const int x = node.metadata.value(u"x"_qs).toInt() + node.metadata.value(u"w"_qs).toInt() / 2;
        const int y = node.metadata.value(u"y"_qs).toInt() + node.metadata.value(u"h"_qs).toInt() / 2;
        QVERIFY(test::XvfbDisplay::xdotool({u"mousemove"_qs, QString::number(x), QString::number(y)}));
        QVERIFY(test::XvfbDisplay::xdotool({u"key"_qs, u"ctrl+q"_qs}));
        endsLikeAQuit(app, u"Ctrl+Q"_qs);
    }

    // The program ends by its own quit, with status 0, within 2 s of `asked`: a quit the user
    // asks for ends the program at once, and 2 s stay below the 3 s its end grants the pool's
    // last jobs (Tavrin/App/main.cpp), which a job that ignored the quit would use up. The time
    // is the machine's as well: the test is in tests/load-sensitive-tests.txt. A sanitizer's
    // build gets the room its slower shut-down needs.
    static void endsLikeAQuit(RunningApp& app, const QString& asked)
    {
        QElapsedTimer quitting;
        quitting.start();
        const int endWaitMs = test::programRoomMs(10000);
        QVERIFY2(app.waitForEnd(endWaitMs),
                 qPrintable(u"the program did not end within %1 ms of "_qs.arg(endWaitMs) + asked));
        QVERIFY2(quitting.elapsed() < test::programRoomMs(2000),
                 qPrintable(QString::number(quitting.elapsed()) + u" ms after "_qs + asked));
        QCOMPARE(app.exitInfo(), u"exit 0"_qs);
    }

    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(QuitFlowTest)

#include "QuitFlowTest.moc"
