#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/XvfbDisplay.h"

#include <QDir>
#include <QFile>
#include <QtTest>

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

    void cleanup() { m_flow->reset(); }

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

private:
    // Ctrl+Q with the pointer over `node` (without a window manager the keys go to the window
    // under the pointer); the program must have ended cleanly within 2 s.
    static void quitOver(RunningApp& app, const UITopologyNode& node)
    {
        const int x = node.metadata.value(u"x"_qs).toInt() + node.metadata.value(u"w"_qs).toInt() / 2;
        const int y = node.metadata.value(u"y"_qs).toInt() + node.metadata.value(u"h"_qs).toInt() / 2;
        QVERIFY(test::XvfbDisplay::xdotool({u"mousemove"_qs, QString::number(x), QString::number(y)}));
        QVERIFY(test::XvfbDisplay::xdotool({u"key"_qs, u"ctrl+q"_qs}));
        QElapsedTimer quitting;
        quitting.start();
        QVERIFY2(app.waitForEnd(10000), "the program did not end within 10 s of Ctrl+Q");
        QVERIFY2(quitting.elapsed() < 2000, qPrintable(QString::number(quitting.elapsed()) + u" ms"_qs));
        QCOMPARE(app.exitInfo(), u"exit 0"_qs);
    }

    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(QuitFlowTest)

#include "QuitFlowTest.moc"
