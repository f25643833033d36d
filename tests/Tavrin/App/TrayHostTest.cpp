#include "common/WibbeltLogger.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/XvfbDisplay.h"

#include "XScreen.h"

#include <QImage>
#include <QProcess>
#include <QtTest>

using namespace tavrin;

namespace {

using namespace test::xscreen;

QString trayAppLog()
{
    return QString::fromUtf8(test::readFile(WibbeltLogger::logFilePath()));
}

} // namespace

// The program in a real tray (trayer, an XEmbed system tray) on a virtual display: the user
// clicks the icon and the panel drops down beside it.
class TrayHostTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void clickingTheIconOpensThePanel()
    {
        test::XvfbDisplay display;
        QVERIFY(display.running());
        test::PrivateSessionBus::start();
        QFile::remove(WibbeltLogger::logFilePath());

        QProcess tray;
        QVERIFY2(startTray(tray), "trayer is missing: run scripts/install-deps");
        QTRY_VERIFY_WITH_TIMEOUT(windowGeometry(u"^panel$"_qs).isValid(), 10000);

        QProcess tavrin;
        QVERIFY(startProgram(tavrin));
        QTRY_VERIFY_WITH_TIMEOUT(trayAppLog().contains(u"INFO tavrin.app: Tavrin launched"_qs), 20000);
        // The tray grows to take the icon in.
        QTRY_VERIFY_WITH_TIMEOUT(windowGeometry(u"^panel$"_qs).width() >= 22, 10000);
        QVERIFY(!windowMapped(u"^Tavrin panel$"_qs));

        const QRect icon = windowGeometry(u"^panel$"_qs);
        QVERIFY(display.xdotool({u"mousemove"_qs, QString::number(icon.center().x()),
                                 QString::number(icon.center().y()), u"click"_qs, u"1"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(windowMapped(u"^Tavrin panel$"_qs), 10000);
        const QRect panel = windowGeometry(u"^Tavrin panel$"_qs);
        // Below the icon, within reach of it, inside the screen.
        QVERIFY2(panel.top() >= icon.bottom() && panel.top() <= icon.bottom() + 10,
                 qPrintable(QString::number(panel.top())));
        QVERIFY(panel.right() < 1024 && panel.left() <= icon.center().x());

        const QImage shot = test::xscreen::grab();
        QVERIFY(!shot.isNull());
        QVERIFY(save(shot, u"TrayPanel-open"_qs));
        // The panel is drawn where it stands: not the bare black of the virtual screen.
        QVERIFY(shot.pixelColor(panel.center()) != QColor(Qt::black));

        // A second click on the icon closes the panel again.
        QTest::qWait(400);
        QVERIFY(display.xdotool({u"click"_qs, u"1"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(!windowMapped(u"^Tavrin panel$"_qs), 10000);

        tavrin.terminate();
        QVERIFY(tavrin.waitForFinished(10000));
        tray.terminate();
        QVERIFY(tray.waitForFinished(10000));
    }
};

TAVRIN_TEST(TrayHostTest)

#include "TrayHostTest.moc"
