#include "common/WibbeltLogger.h"
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/ProcessRuns.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QProcess>
#include <QtTest>

#include <csignal>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

namespace {

QString program()
{
    return test::buildDir() + u"/Tavrin/Tavrin"_qs;
}

QString launchedAppLog()
{
    return QString::fromUtf8(test::readFile(WibbeltLogger::logFilePath()));
}

const QString mainWindow = u"tavrin::MainWindowView"_qs;
const QString firstRunPrompt = u"tavrin::ChooseFolderPrompt"_qs;

RunningApp::Options watching(RunningApp::Watch watch)
{
    RunningApp::Options options;
    options.watch = watch;
    return options;
}

} // namespace

// The real program, started as a user would: on a private session bus, drawn offscreen, and read
// back through its automation bridge.
class AppLaunchTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { m_flow = std::make_unique<BridgeFlowFixture>(BridgeFlowFixture::Screen::offscreen); }

    // Each launch starts from a fresh configuration, support folder and log.
    void init() { m_flow->reset(); }

    void withoutADisplayItEndsWithAClearMessage()
    {
        QProcess tavrin;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const auto* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        tavrin.setProcessEnvironment(environment);
        tavrin.start(program(), {});
        QVERIFY(tavrin.waitForFinished(20000));
        QCOMPARE(tavrin.exitStatus(), QProcess::NormalExit);
        QCOMPARE(tavrin.exitCode(), 1);
        QCOMPARE(QString::fromUtf8(tavrin.readAllStandardError()).trimmed(),
                 u"Tavrin needs a graphical desktop: neither DISPLAY nor WAYLAND_DISPLAY is set."_qs);
    }

    // Without a watch folder the first run opens the main window on Decide Today, nothing
    // selected, with the invitation to pick a folder at the top of the list.
    void theFirstRunOpensDecideTodayWithTheFolderPrompt()
    {
        QVERIFY2(m_flow->start(watching(RunningApp::Watch::none)), qPrintable(m_flow->error()));
        RunningApp& first = m_flow->app();
        QVERIFY(first.waitForNode(test::windowOfClass(mainWindow)));
        QCOMPARE(first.snapshot().value(u"main.list"_qs), u"heute"_qs);
        QCOMPARE(first.lastState(u"main.selection"_qs), QString());
        QVERIFY(first.waitForNode([](const UITopologyNode& node) {
            return node.role == u"button"_qs && node.label == u"Choose Folder…"_qs;
        }));
        QVERIFY(!test::shows(first, test::windowOfClass(firstRunPrompt)));
        QVERIFY(first.stop());
    }

    void aSecondLaunchEndsAndTheFirstComesForward()
    {
        QVERIFY2(m_flow->start(watching(RunningApp::Watch::enabled)), qPrintable(m_flow->error()));
        RunningApp& first = m_flow->app();
        QVERIFY(!test::shows(first, test::windowOfClass(mainWindow)));

        QProcess second;
        second.start(program(), {});
        QVERIFY(second.waitForFinished(20000));
        // A crash prints its stack on the error channel: it goes with the failure.
        const QByteArray said = second.readAllStandardError();
        QVERIFY2(second.exitStatus() == QProcess::NormalExit, said.constData());
        QVERIFY2(second.exitCode() == 0, said.constData());
        // The first brings its main window forward; the second says why it quit and never got
        // as far as its launch.
        QVERIFY(first.waitForNode(test::windowOfClass(mainWindow)));
        const QString line = u"INFO tavrin.platform: Second instance ("_qs + program()
            + u") quit — Tavrin is already running"_qs;
        QCOMPARE(launchedAppLog().count(line), 1);
        QCOMPARE(launchedAppLog().count(u"Tavrin launched"_qs), 1);
        QVERIFY2(first.running(), qPrintable(first.exitInfo()));
        QVERIFY(first.stop());

        // Once the first has ended, the lock is free again.
        QVERIFY2(m_flow->start(watching(RunningApp::Watch::none)), qPrintable(m_flow->error()));
        QVERIFY(m_flow->app().stop());
    }

    // A start right after the quit began (Ctrl+Q, then a click on the launcher) runs once the
    // quitting instance has ended, instead of asking it to come forward and ending itself.
    void aStartRightAfterTheQuitRunsOnceTheFirstHasEnded()
    {
        QVERIFY2(m_flow->start(watching(RunningApp::Watch::enabled)), qPrintable(m_flow->error()));
        RunningApp& first = m_flow->app();
        const qint64 firstProcess = first.processId();
        ::kill(pid_t(firstProcess), SIGTERM); // the desktop's quit, which the program takes as Ctrl+Q
        QTRY_VERIFY_WITH_TIMEOUT(
            launchedAppLog().contains(
                u"INFO tavrin.platform: Quitting: a new start of Tavrin runs once this one has ended"_qs),
            20000);

        QProcess second;
        second.start(program(), {});
        QVERIFY(second.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(launchedAppLog().count(u"Tavrin launched"_qs), 2, 60000);
        // The second went on only once the first had ended: its quit-time writes came first.
        QVERIFY(!test::processRuns(firstProcess));
        QCOMPARE(launchedAppLog().count(u"Second instance ("_qs), 0);
        QVERIFY(first.waitForEnd(20000));
        QVERIFY2(first.quitCleanly(), qPrintable(first.exitInfo()));
        QCOMPARE(second.state(), QProcess::Running);
        second.terminate();
        QVERIFY(second.waitForFinished(20000));
        // A crash prints its stack on the error channel: it goes with the failure.
        const QByteArray said = second.readAllStandardError();
        QVERIFY2(second.exitStatus() == QProcess::NormalExit, said.constData());
        QVERIFY2(second.exitCode() == 0, said.constData());
    }

    void withAWatchFolderNoFirstRunPromptShows()
    {
        // A disabled folder counts as well.
        QVERIFY2(m_flow->start(watching(RunningApp::Watch::disabled)), qPrintable(m_flow->error()));
        RunningApp& tavrin = m_flow->app();
        QCOMPARE(tavrin.snapshot().value(u"projects"_qs), u"0"_qs);
        QVERIFY(!test::shows(tavrin, test::windowOfClass(firstRunPrompt)));
        QVERIFY(!test::shows(tavrin, test::windowOfClass(mainWindow)));
        QVERIFY(tavrin.stop());
    }

private:
    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(AppLaunchTest)

#include "AppLaunchTest.moc"
