#include "Tavrin/Config/WibbeltConfig.h"
#include "common/Locations.h"
#include "common/WibbeltLogger.h"
#include "tests/support/GitRepo.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/XvfbDisplay.h"

#include "XScreen.h"

#include <QProcess>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::test::xscreen;

namespace {

QString log()
{
    return QString::fromUtf8(test::readFile(WibbeltLogger::logFilePath()));
}

// Three real repositories in one watch folder of the test HOME, saved in the configuration.
void writePortfolio()
{
    const QString folder = test::homeDir() + u"/dev"_qs;
    for (const char* name : {"atlas", "beacon", "cinder"}) {
        test::GitRepo repo(folder + u'/' + QString::fromUtf8(name));
        repo.commit(u"README.md"_qs, "# " + QByteArray(name) + "\n", u"Start"_qs);
    }
    // Saved where the development build reads its configuration.
    locations::setBundleIdentifier(locations::releaseBundleIdentifier() + u".dev"_qs);
    WibbeltConfig config = WibbeltConfig::load();
    config.watchedFolders = {WatchFolder::create(folder)};
    QVERIFY(config.save());
    locations::setBundleIdentifier(std::nullopt);
}

} // namespace

// The program on a virtual display with a real tray: the panel's button and the open-app
// shortcut bring up the main window; the shortcut hides it again while it is in front.
class MainWindowHostTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theTrayPanelAndTheShortcutOpenTheMainWindow()
    {
        test::XvfbDisplay display(QSize(1600, 1000));
        QVERIFY(display.running());
        test::PrivateSessionBus::start();
        QFile::remove(WibbeltLogger::logFilePath());
        writePortfolio();

        QProcess tray;
        QVERIFY2(startTray(tray), "trayer is missing: run scripts/install-deps");
        QTRY_VERIFY_WITH_TIMEOUT(windowGeometry(u"^panel$"_qs).isValid(), 10000);

        QProcess tavrin;
        QVERIFY(startProgram(tavrin));
        QTRY_VERIFY2_WITH_TIMEOUT(log().contains(u"INFO tavrin.app: Store ready: 3 projects"_qs), qPrintable(log()),
                                  15000);
        QTRY_VERIFY_WITH_TIMEOUT(windowGeometry(u"^panel$"_qs).width() >= 22, 10000);
        QVERIFY(!windowMapped(u"^Tavrin$"_qs));

        // The panel's "Open Main Window" stands at its lower left.
        const QRect icon = windowGeometry(u"^panel$"_qs);
        QVERIFY(display.xdotool({u"mousemove"_qs, QString::number(icon.center().x()),
                                 QString::number(icon.center().y()), u"click"_qs, u"1"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(windowMapped(u"^Tavrin panel$"_qs), 10000);
        const QRect panel = windowGeometry(u"^Tavrin panel$"_qs);
        QVERIFY(display.xdotool({u"mousemove"_qs, QString::number(panel.left() + 50),
                                 QString::number(panel.bottom() - 26), u"click"_qs, u"1"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(windowMapped(u"^Tavrin$"_qs), 10000);
        QVERIFY(!windowMapped(u"^Tavrin panel$"_qs));
        const QRect window = windowGeometry(u"^Tavrin$"_qs);
        QCOMPARE(window.size(), QSize(1440, 900));

        QTest::qWait(500); // let the window draw before the picture is taken
        const QImage shot = grab().copy(window);
        QVERIFY(save(shot, u"MainWindow-from-tray"_qs));
        QVERIFY(shot.pixelColor(shot.rect().center()) != QColor(Qt::black));

        // The shortcut hides the window in front and brings it back.
        QVERIFY(display.xdotool({u"key"_qs, u"ctrl+alt+k"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(!windowMapped(u"^Tavrin$"_qs), 10000);
        QVERIFY(display.xdotool({u"key"_qs, u"ctrl+alt+k"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(windowMapped(u"^Tavrin$"_qs), 10000);
        QCOMPARE(log().count(u"Main window toggled by the shortcut"_qs), 2);
        QCOMPARE(windowGeometry(u"^Tavrin$"_qs).size(), QSize(1440, 900));
        QTest::qWait(500);
        QVERIFY(save(grab().copy(windowGeometry(u"^Tavrin$"_qs)), u"MainWindow-from-shortcut"_qs));

        // Typing into the sidebar's search field (top left) jumps to All Projects, filtered.
        const QRect shown = windowGeometry(u"^Tavrin$"_qs);
        QVERIFY(display.xdotool({u"mousemove"_qs, QString::number(shown.left() + 120),
                                 QString::number(shown.top() + 62), u"click"_qs, u"1"_qs}));
        QVERIFY(display.xdotool({u"type"_qs, u"c"_qs}));
        QTest::qWait(800);
        const QImage searched = grab().copy(shown);
        QVERIFY(save(searched, u"MainWindow-search"_qs));
        QVERIFY(searched != shot);

        tavrin.terminate();
        QVERIFY(tavrin.waitForFinished(10000));
        tray.terminate();
        QVERIFY(tray.waitForFinished(10000));
    }
};

TAVRIN_TEST(MainWindowHostTest)

#include "MainWindowHostTest.moc"
