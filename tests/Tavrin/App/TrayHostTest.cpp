#include "common/WibbeltLogger.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/RunningApp.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/XvfbDisplay.h"

#include "XScreen.h"

#include <QImage>
#include <QProcess>
#include <QtTest>

using namespace tavrin;
using test::RunningApp;

namespace {

using namespace test::xscreen;

QString log()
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
    const std::vector<UITopologyNode> nodes = app.topology();
    return std::any_of(nodes.begin(), nodes.end(), [](const UITopologyNode& node) {
        return node.kind == u"screen"_qs && node.metadata.value(u"class"_qs) == u"tavrin::MainWindowView"_qs;
    });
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
        m_display = std::make_unique<test::XvfbDisplay>(QSize(1600, 1000));
        QVERIFY(m_display->running());
        test::PrivateSessionBus::start();
    }

    void init() { QFile::remove(WibbeltLogger::logFilePath()); }

    void cleanup()
    {
        m_app.reset();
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
        QVERIFY(m_display->xdotool({u"mousemove"_qs, QString::number(icon.center().x()),
                                    QString::number(icon.center().y()), u"click"_qs, u"1"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(windowMapped(u"^Tavrin panel$"_qs), 10000);
        const QRect panel = windowGeometry(u"^Tavrin panel$"_qs);
        // Below the icon, within reach of it, inside the screen.
        QVERIFY2(panel.top() >= icon.bottom() && panel.top() <= icon.bottom() + 10,
                 qPrintable(QString::number(panel.top())));
        QVERIFY(panel.right() < 1600 && panel.left() <= icon.center().x());

        const QImage shot = grab();
        QVERIFY(!shot.isNull());
        QVERIFY(save(shot, u"TrayPanel-open"_qs));
        // The panel is drawn where it stands: not the bare black of the virtual screen.
        QVERIFY(shot.pixelColor(panel.center()) != QColor(Qt::black));

        // A second click on the icon closes the panel again.
        QTest::qWait(400);
        QVERIFY(m_display->xdotool({u"click"_qs, u"1"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(!windowMapped(u"^Tavrin panel$"_qs), 10000);
    }

    // The open-app shortcut (Control+Alt+K on this desktop) shows the main window and, pressed
    // again while it is in front, hides it: the icon stays in the tray all the while.
    void theShortcutHidesTheMainWindowAndLeavesTheIcon()
    {
        startTrayAndApp();
        QVERIFY(!showsMainWindow(*m_app));
        QVERIFY(m_display->xdotool({u"key"_qs, u"ctrl+alt+k"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(showsMainWindow(*m_app), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(log().contains(u"Main window toggled by the shortcut"_qs), 10000);
        QTest::qWait(500); // the window takes the focus

        QVERIFY(m_display->xdotool({u"key"_qs, u"ctrl+alt+k"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(!showsMainWindow(*m_app), 10000);
        QTest::qWait(500); // the tray would let a hidden icon go now
        QVERIFY2(tray().width() >= 22, qPrintable(QString::number(tray().width())));
        QVERIFY(save(grab(), u"TrayIcon-after-shortcut"_qs));

        // The icon still answers.
        const QRect icon = tray();
        QVERIFY(m_display->xdotool({u"mousemove"_qs, QString::number(icon.center().x()),
                                    QString::number(icon.center().y()), u"click"_qs, u"1"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(windowMapped(u"^Tavrin panel$"_qs), 10000);
    }

    // Without a tray (a stock GNOME desktop) the panel opens as a window at launch, so the user
    // has a way into the program.
    void withoutATrayThePanelStandsAsAWindow()
    {
        m_app = std::make_unique<RunningApp>(*m_display, RunningApp::Options{});
        QVERIFY2(m_app->start(), qPrintable(m_app->error()));
        QVERIFY(log().contains(u"No system tray on this desktop: the panel opens as a window instead"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(windowMapped(u"^Tavrin panel$"_qs), 10000);
        QVERIFY(save(grab(), u"TrayPanel-as-window"_qs));
        // It stays when the user turns to another window: the main window, opened from it.
        const auto open = m_app->waitForNode([](const UITopologyNode& node) {
            return node.role == u"button"_qs && node.label == u"Open Main Window"_qs;
        });
        QVERIFY2(open, "the panel shows no Open Main Window button");
        QVERIFY(m_app->click(*open));
        QTRY_VERIFY_WITH_TIMEOUT(showsMainWindow(*m_app), 10000);
        QTest::qWait(500);
        QVERIFY(windowMapped(u"^Tavrin panel$"_qs));
    }

private:
    void startTrayAndApp()
    {
        QVERIFY2(startTray(m_tray), "trayer is missing: run scripts/install-deps");
        QTRY_VERIFY_WITH_TIMEOUT(tray().isValid(), 10000);
        // A returning user: a folder is watched, so no window opens at launch.
        m_app = std::make_unique<RunningApp>(*m_display, RunningApp::Options{});
        QVERIFY2(m_app->start(), qPrintable(m_app->error()));
        QTRY_VERIFY_WITH_TIMEOUT(log().contains(u"INFO tavrin.app: Tavrin launched"_qs), 20000);
        // The tray grows to take the icon in.
        QTRY_VERIFY_WITH_TIMEOUT(tray().width() >= 22, 10000);
    }

    std::unique_ptr<test::XvfbDisplay> m_display;
    QProcess m_tray;
    std::unique_ptr<RunningApp> m_app;
};

TAVRIN_TEST(TrayHostTest)

#include "TrayHostTest.moc"
