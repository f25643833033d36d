#include "Tavrin/Platform/GlobalHotKey.h"
#include "common/WibbeltLogger.h"
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/HelperServer.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/XvfbDisplay.h"

#include "tests/support/screen/XScreen.h"

#include <QImage>
#include <QProcess>
#include <QtTest>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

namespace {

using namespace test::xscreen;

QString trayAppLog()
{
    return QString::fromUtf8(test::readFile(WibbeltLogger::logFilePath()));
}

// trayer's own window, which grows to take the icons in.
QRect tray()
{
    return windowGeometry(u"^panel$"_qs);
}

bool showsMainWindow(RunningApp& app)
{
    return test::shows(app, test::windowOfClass(u"tavrin::MainWindowView"_qs));
}

// The name of the window that holds the keyboard focus on the display, empty when none.
QString focusedWindowName()
{
    return QString::fromUtf8(
               test::runTool(u"xdotool"_qs, {u"getwindowfocus"_qs, u"getwindowname"_qs}).value_or(QByteArray()))
        .trimmed();
}

// A question on the command line, which the running instance answers on its main thread after
// the events already queued there: whatever they do to its windows is done once it answered.
bool runningInstanceAnswered()
{
    QProcess question;
    question.start(test::buildDir() + u"/Tavrin/Tavrin"_qs, {u"--status"_qs, u"nothing like it"_qs});
    return question.waitForFinished(20000)
        && QString::fromUtf8(question.readAllStandardError()).trimmed() == u"No project matches “nothing like it”."_qs;
}

} // namespace

// The program on a virtual display as a user's desktop runs it: in a real tray (trayer, an
// XEmbed system tray), where a click on the icon drops the panel beside it, and on a desktop
// without any tray, where the panel stands as a window.
class TrayHostTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
    }

    void init() { QFile::remove(WibbeltLogger::logFilePath()); }

    void cleanup()
    {
        m_flow->reset();
        if (m_tray.state() != QProcess::NotRunning) {
            m_tray.terminate();
            m_tray.waitForFinished(10000);
        }
    }

    void clickingTheIconOpensThePanel()
    {
        startTrayAndApp();
        QVERIFY(!windowMapped(u"^Tavrin panel$"_qs));

        const QRect icon = tray();
        QVERIFY(test::XvfbDisplay::xdotool({u"mousemove"_qs, QString::number(icon.center().x()),
                                            QString::number(icon.center().y()), u"click"_qs, u"1"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(windowMapped(u"^Tavrin panel$"_qs), 10000);
        const QRect panel = windowGeometry(u"^Tavrin panel$"_qs);
        // Below the icon, within reach of it, inside the screen.
        QVERIFY2(panel.top() >= icon.bottom() && panel.top() <= icon.bottom() + 10,
                 qPrintable(QString::number(panel.top())));
        QVERIFY(panel.right() < 1600 && panel.left() <= icon.center().x());

        const QImage shot = settledGrab();
        QVERIFY(!shot.isNull());
        QVERIFY(save(shot, u"TrayPanel-open"_qs));
        // The panel is drawn where it stands: not the bare black of the virtual screen.
        QVERIFY(shot.pixelColor(panel.center()) != QColor(Qt::black));

        // A second click on the icon closes the panel again.
        // Past the double-click interval: two quick clicks would be one double-click.
        QTest::qWait(400);
        QVERIFY(test::XvfbDisplay::xdotool({u"click"_qs, u"1"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(!windowMapped(u"^Tavrin panel$"_qs), 10000);
    }

    // The open-app shortcut (Control+Alt+K on this desktop) shows the main window and, pressed
    // again while it is in front, hides it: the icon stays in the tray all the while. Only an
    // instance started as a user starts it takes the keys; one driven by automation leaves them.
    void theShortcutHidesTheMainWindowAndLeavesTheIcon()
    {
        startTrayAndApp();
        {
            // The instance took its keys at launch, if at all: only while it holds no grab can
            // another program take the same keys, and the press then reaches that program.
            bool reachedUs = false;
            const auto ours = GlobalHotKey::create(40, 2304, [&reachedUs] { reachedUs = true; });
            QVERIFY2(ours, qPrintable(ours.error()));
            QVERIFY(test::XvfbDisplay::xdotool({u"key"_qs, u"ctrl+alt+k"_qs}));
            QTRY_VERIFY_WITH_TIMEOUT(reachedUs, 10000);
        }
        QVERIFY(!showsMainWindow(app()));
        QVERIFY(!trayAppLog().contains(u"Main window toggled by the shortcut"_qs));
        m_flow->reset();
        m_tray.terminate();
        QVERIFY(m_tray.waitForFinished(10000));

        startTrayAndApp(RunningApp::Options{.automation = false});
        QVERIFY(!windowMapped(u"^Tavrin$"_qs));
        QVERIFY(test::XvfbDisplay::xdotool({u"key"_qs, u"ctrl+alt+k"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(windowMapped(u"^Tavrin$"_qs), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(trayAppLog().contains(u"Main window toggled by the shortcut"_qs), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(focusedWindowName(), u"Tavrin"_qs, 10000); // the window takes the focus

        QVERIFY(test::XvfbDisplay::xdotool({u"key"_qs, u"ctrl+alt+k"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(!windowMapped(u"^Tavrin$"_qs), 10000);
        // The instance has done whatever the shortcut does to the icon once it answered.
        QVERIFY(runningInstanceAnswered());
        const QRect icon = tray();
        QVERIFY2(icon.width() >= 22, qPrintable(QString::number(icon.width())));
        QVERIFY(save(grab(), u"TrayIcon-after-shortcut"_qs));

        // The icon still stands where the tray shows it: a click on it reaches the program.
        QVERIFY(test::XvfbDisplay::xdotool({u"mousemove"_qs, QString::number(icon.center().x()),
                                            QString::number(icon.center().y()), u"click"_qs, u"1"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(windowMapped(u"^Tavrin panel$"_qs), 10000);
        QVERIFY2(tray().width() >= 22, qPrintable(QString::number(tray().width())));
    }

    // An open-app shortcut another program holds leaves the launch silent; the log keeps it.
    void aShortcutAnotherProgramHoldsIsOnlyLogged()
    {
        const auto other = GlobalHotKey::create(40, 2304, [] {}); // Ctrl+Alt+K, the default
        QVERIFY(other);
        startTrayAndApp(RunningApp::Options{.automation = false});
        QTRY_VERIFY_WITH_TIMEOUT(trayAppLog().contains(u"Open-app shortcut ⌥⌘K not registered"_qs), 10000);
    }

    // Without a tray (a stock GNOME desktop) the panel opens as a window at launch, so the user
    // has a way into the program.
    void withoutATrayThePanelStandsAsAWindow()
    {
        QVERIFY2(m_flow->start(RunningApp::Options{}), qPrintable(m_flow->error()));
        QVERIFY(trayAppLog().contains(u"No system tray on this desktop: the panel opens as a window instead"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(windowMapped(u"^Tavrin panel$"_qs), 10000);
        QVERIFY(save(grab(), u"TrayPanel-as-window"_qs));
        // It stays when the user turns to another window: the main window, opened from it.
        const auto open = app().waitForNode(
            [](const UITopologyNode& node) { return node.role == u"button"_qs && node.label == u"Open Tavrin"_qs; });
        QVERIFY2(open, "the panel shows no Open Tavrin button");
        QVERIFY(app().click(*open));
        QTRY_VERIFY_WITH_TIMEOUT(showsMainWindow(app()), 10000);
        // The panel loses the focus to the main window; once the instance has dealt with that
        // it must still stand.
        QTRY_COMPARE_WITH_TIMEOUT(focusedWindowName(), u"Tavrin"_qs, 10000);
        QVERIFY(runningInstanceAnswered());
        QVERIFY(windowMapped(u"^Tavrin panel$"_qs));
    }

    // Without a tray, closing the panel's window leaves the program running, and launching it
    // again brings its main window up: the user is never left without a way back in.
    void withoutATrayASecondLaunchBringsTheWindowBack()
    {
        QProcess windowManager;
        QVERIFY2(startWindowManager(windowManager), "openbox is missing: run scripts/install-deps");
        QVERIFY2(m_flow->start(RunningApp::Options{}), qPrintable(m_flow->error()));
        QTRY_VERIFY_WITH_TIMEOUT(windowMapped(u"^Tavrin panel$"_qs), 10000);
        QVERIFY(closeWindow(u"^Tavrin panel$"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(!windowMapped(u"^Tavrin panel$"_qs), 10000);
        QVERIFY(app().running());
        QVERIFY(!windowMapped(u"^Tavrin$"_qs));

        QProcess again;
        QVERIFY(startProgram(again));
        QVERIFY(again.waitForFinished(20000));
        QCOMPARE(again.exitCode(), 0); // the running one took over
        QTRY_VERIFY_WITH_TIMEOUT(windowMapped(u"^Tavrin$"_qs), 10000);
        QVERIFY(showsMainWindow(app()));
        QVERIFY(save(settledGrab(), u"TrayPanel-closed-second-launch"_qs));
        windowManager.terminate();
        QVERIFY(windowManager.waitForFinished(10000));
    }

private:
    void startTrayAndApp(RunningApp::Options options = {})
    {
        QVERIFY2(startTray(m_tray), "trayer is missing: run scripts/install-deps");
        QTRY_VERIFY_WITH_TIMEOUT(tray().isValid(), 10000);
        // A returning user: a folder is watched, so no window opens at launch.
        QVERIFY2(m_flow->start(std::move(options)), qPrintable(m_flow->error()));
        QTRY_VERIFY_WITH_TIMEOUT(trayAppLog().contains(u"INFO tavrin.app: Tavrin launched"_qs), 20000);
        // The tray grows to take the icon in.
        QTRY_VERIFY_WITH_TIMEOUT(tray().width() >= 22, 10000);
    }

    RunningApp& app() { return m_flow->app(); }

    std::unique_ptr<BridgeFlowFixture> m_flow;
    QProcess m_tray;
};

TAVRIN_TEST(TrayHostTest)

#include "TrayHostTest.moc"
