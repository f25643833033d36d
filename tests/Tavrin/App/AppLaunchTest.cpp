#include "common/WibbeltLogger.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/RunningApp.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

using namespace tavrin;
using test::RunningApp;

namespace {

QString program()
{
    return test::buildDir() + u"/Tavrin/Tavrin"_qs;
}

QString log()
{
    return QString::fromUtf8(test::readFile(WibbeltLogger::logFilePath()));
}

// A window of this class.
auto isWindow(const QString& className)
{
    return [className](const UITopologyNode& node) {
        return node.kind == u"screen"_qs && node.metadata.value(u"class"_qs) == className;
    };
}

// Whether the program shows a window of this class now.
bool showsWindow(RunningApp& app, const QString& className)
{
    const std::vector<UITopologyNode> nodes = app.topology();
    return std::any_of(nodes.begin(), nodes.end(), isWindow(className));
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
    void initTestCase() { test::PrivateSessionBus::start(); }

    void init()
    {
        // Each launch starts from a fresh configuration, support folder and log.
        for (const char* entry : {"Portfolio", ".config", ".local", ".cache"})
            QDir(test::homeDir() + u'/' + QString::fromLatin1(entry)).removeRecursively();
        QFile::remove(WibbeltLogger::logFilePath());
    }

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
        RunningApp first(watching(RunningApp::Watch::none));
        QVERIFY2(first.start(), qPrintable(first.error()));
        QVERIFY(first.waitForNode(isWindow(mainWindow)));
        QCOMPARE(first.snapshot().value(u"main.list"_qs), u"heute"_qs);
        QCOMPARE(first.lastState(u"main.selection"_qs), QString());
        QVERIFY(first.waitForNode([](const UITopologyNode& node) {
            return node.role == u"button"_qs && node.label == u"Choose Folder…"_qs;
        }));
        QVERIFY(!showsWindow(first, firstRunPrompt));
        QVERIFY(first.stop());
    }

    void aSecondLaunchEndsAndTheFirstComesForward()
    {
        RunningApp first(watching(RunningApp::Watch::enabled));
        QVERIFY2(first.start(), qPrintable(first.error()));
        QVERIFY(!showsWindow(first, mainWindow));

        QProcess second;
        second.start(program(), {});
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        // The first brings its main window forward; the second says why it quit and never got
        // as far as its launch.
        QVERIFY(first.waitForNode(isWindow(mainWindow)));
        const QString line = u"INFO tavrin.platform: Second instance ("_qs + program()
            + u") quit — Tavrin is already running"_qs;
        QCOMPARE(log().count(line), 1);
        QCOMPARE(log().count(u"Tavrin launched"_qs), 1);
        QVERIFY2(first.running(), qPrintable(first.exitInfo()));
        QVERIFY(first.stop());

        // Once the first has ended, the lock is free again.
        RunningApp third(watching(RunningApp::Watch::none));
        QVERIFY2(third.start(), qPrintable(third.error()));
        QVERIFY(third.stop());
    }

    void withAWatchFolderNoFirstRunPromptShows()
    {
        // A disabled folder counts as well.
        RunningApp tavrin(watching(RunningApp::Watch::disabled));
        QVERIFY2(tavrin.start(), qPrintable(tavrin.error()));
        QCOMPARE(tavrin.snapshot().value(u"projects"_qs), u"0"_qs);
        QVERIFY(!showsWindow(tavrin, firstRunPrompt));
        QVERIFY(!showsWindow(tavrin, mainWindow));
        QVERIFY(tavrin.stop());
    }
};

TAVRIN_TEST(AppLaunchTest)

#include "AppLaunchTest.moc"
