#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/XvfbDisplay.h"

#include "tests/support/screen/XScreen.h"

#include <QProcess>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::test::xscreen;
using test::BridgeFlowFixture;
using test::RunningApp;

namespace {

// Whether the program shows its main window now, as its own widgets say.
bool showsTheMainWindow(RunningApp& app)
{
    return test::shows(app, test::windowOfClass(u"tavrin::MainWindowView"_qs));
}

} // namespace

// The program on a virtual display with a real tray: the panel's button and the open-app
// shortcut bring up the main window; the shortcut hides it again while it is in front. The
// shortcut is taken only by a program started as a user starts it, not by one driven by
// automation.
class MainWindowHostTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theTrayPanelAndTheShortcutOpenTheMainWindow()
    {
        BridgeFlowFixture flow;
        QVERIFY(flow.ready());
        const test::XvfbDisplay& display = *flow.display();

        QProcess tray;
        QVERIFY2(startTray(tray), "trayer is missing: run scripts/install-deps");
        QTRY_VERIFY_WITH_TIMEOUT(windowGeometry(u"^panel$"_qs).isValid(), 10000);

        // Three real repositories in the watch folder.
        RunningApp::Options options;
        options.repositories = {u"atlas"_qs, u"beacon"_qs, u"cinder"_qs};
        QVERIFY2(flow.start(options), qPrintable(flow.error()));
        RunningApp& tavrin = flow.app();
        QCOMPARE(tavrin.snapshot().value(u"projects"_qs), u"3"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(windowGeometry(u"^panel$"_qs).width() >= 22, 10000);
        QVERIFY(!windowMapped(u"^Tavrin$"_qs));
        QVERIFY(!showsTheMainWindow(tavrin));

        // The panel's "Open Tavrin" stands at its lower left.
        const QRect icon = windowGeometry(u"^panel$"_qs);
        QVERIFY(display.xdotool({u"mousemove"_qs, QString::number(icon.center().x()),
                                 QString::number(icon.center().y()), u"click"_qs, u"1"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(windowMapped(u"^Tavrin panel$"_qs), 10000);
        const QRect panel = windowGeometry(u"^Tavrin panel$"_qs);
        QVERIFY(display.xdotool({u"mousemove"_qs, QString::number(panel.left() + 50),
                                 QString::number(panel.bottom() - 26), u"click"_qs, u"1"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(windowMapped(u"^Tavrin$"_qs), 10000);
        QVERIFY(!windowMapped(u"^Tavrin panel$"_qs));
        QVERIFY(showsTheMainWindow(tavrin));
        const QRect window = windowGeometry(u"^Tavrin$"_qs);
        QCOMPARE(window.size(), QSize(1440, 900));

        const QImage shot = settledGrab(window);
        QVERIFY(save(shot, u"MainWindow-from-tray"_qs));
        QVERIFY(shot.pixelColor(shot.rect().center()) != QColor(Qt::black));

        // Typing into the sidebar's search field (top left) jumps to All Projects, filtered.
        QVERIFY(display.xdotool({u"mousemove"_qs, QString::number(window.left() + 120),
                                 QString::number(window.top() + 62), u"click"_qs, u"1"_qs}));
        QVERIFY(display.xdotool({u"type"_qs, u"c"_qs}));
        QVERIFY2(tavrin.waitForState(u"main.search"_qs, [](const QString& search) { return search == u"c"_qs; }),
                 qPrintable(tavrin.lastState(u"main.search"_qs)));
        QCOMPARE(tavrin.lastState(u"main.list"_qs), u"alle"_qs);
        QVERIFY(save(settledGrab(window), u"MainWindow-search"_qs));

        // Driven by automation, the program leaves the open-app shortcut to the desktop.
        QVERIFY(display.xdotool({u"key"_qs, u"ctrl+alt+k"_qs}));
        // A key the program does not take leaves no trace to wait for: the window stays up a while.
        QVERIFY(!QTest::qWaitFor([] { return !windowMapped(u"^Tavrin$"_qs); }, 1000));
        QVERIFY(showsTheMainWindow(tavrin));
        QVERIFY2(tavrin.stop(), qPrintable(tavrin.exitInfo()));

        // Started as a user starts it, the shortcut brings the window up and hides it again.
        options.automation = false;
        QVERIFY2(flow.start(options), qPrintable(flow.error()));
        // Past its launch; a window shown by itself would map at once, and nothing marks that none will.
        QVERIFY(!QTest::qWaitFor([] { return windowMapped(u"^Tavrin$"_qs); }, 500));
        QVERIFY(display.xdotool({u"key"_qs, u"ctrl+alt+k"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(windowMapped(u"^Tavrin$"_qs), 10000);
        QCOMPARE(windowGeometry(u"^Tavrin$"_qs).size(), QSize(1440, 900));
        QVERIFY(save(settledGrab(windowGeometry(u"^Tavrin$"_qs)), u"MainWindow-from-shortcut"_qs));
        QVERIFY(display.xdotool({u"key"_qs, u"ctrl+alt+k"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(!windowMapped(u"^Tavrin$"_qs), 10000);
        QVERIFY2(flow.app().stop(), qPrintable(flow.app().exitInfo()));
        tray.terminate();
        QVERIFY(tray.waitForFinished(10000));
    }

    // On a 1440×900 screen under a window manager with a panel along the top, the window fits with
    // its frame into what the panel leaves, so that the sidebar's Settings row and the status line
    // stay on the screen: the first window, and one whose frame was saved as large as the screen
    // before the panel came.
    void theWindowFitsWithItsFrameOnTheScreen_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::newRow("the first window") << false;
        QTest::newRow("a frame saved before the panel came") << true;
    }
    void theWindowFitsWithItsFrameOnTheScreen()
    {
        QFETCH(bool, saved);
        constexpr int panelHeight = 24;
        BridgeFlowFixture flow(BridgeFlowFixture::Screen::virtualDisplay, QSize(1440, 900));
        QVERIFY(flow.ready());
        QProcess windowManager;
        QVERIFY2(startWindowManager(windowManager), "openbox is missing: run scripts/install-deps");
        RunningApp::Options options;
        options.repositories = {u"atlas"_qs};
        if (saved) {
            QVERIFY2(flow.start(options), qPrintable(flow.error()));
            QVERIFY(showsItsFrameWithin(flow.app(), QRect(0, 0, 1440, 900)));
            // Closed by the user, the window keeps its frame for the next start.
            QVERIFY(closeWindow(u"^Tavrin$"_qs));
            QTRY_VERIFY_WITH_TIMEOUT(!windowMapped(u"^Tavrin$"_qs), 10000);
            QVERIFY2(flow.app().stop(), qPrintable(flow.app().exitInfo()));
        }
        QProcess panel;
        QVERIFY2(startPanel(panel, panelHeight), "the panel did not come up with its room on the screen");
        QVERIFY2(flow.start(options), qPrintable(flow.error()));
        QVERIFY(showsItsFrameWithin(flow.app(), QRect(0, panelHeight, 1440, 900 - panelHeight)));
        QVERIFY(save(settledGrab(), u"MainWindow-1440x900-framed-"_qs + (saved ? u"saved"_qs : u"first"_qs)));
        QVERIFY2(flow.app().stop(), qPrintable(flow.app().exitInfo()));
    }

private:
    // Opens the main window and waits until, once framed, the whole of it stands in `available`:
    // its title bar, its own area and the frame around both.
    static bool showsItsFrameWithin(RunningApp& tavrin, const QRect& available)
    {
        if (!tavrin.navigate(u"main"_qs, {{u"list"_qs, u"alle"_qs}}).success)
            return false;
        QRect frame;
        const bool fits = QTest::qWaitFor(
            [&] {
                frame = frameGeometry(u"^Tavrin$"_qs);
                return windowMapped(u"^Tavrin$"_qs) && frame != windowGeometry(u"^Tavrin$"_qs)
                    && available.contains(frame);
            },
            10000);
        if (!fits)
            qWarning().noquote() << u"framed window at %1,%2 %3x%4"_qs.arg(frame.x())
                                        .arg(frame.y())
                                        .arg(frame.width())
                                        .arg(frame.height());
        return fits;
    }
};

TAVRIN_TEST(MainWindowHostTest)

#include "MainWindowHostTest.moc"
