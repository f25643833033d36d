/*
 * Table-driven checks of three helpers, in which Qt Test runs each slot once per row of its _data
 * twin and the expected result is a column beside the inputs.
 */
#include "Tavrin/App/DisplayCheck.h"
#include "Tavrin/MenuBar/PanelPlacement.h"
#include "Tavrin/Platform/LaunchSwitch.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

class ShellDerivationsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void displayCheck_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("wayland");
        QTest::addColumn<bool>("missing");
        // Any one of the three values is enough: only the row that leaves all of them empty
        // expects a message.
        QTest::newRow("nothing") << QString() << QString() << QString() << true;
        QTest::newRow("X11") << QString() << u":0"_qs << QString() << false;
        QTest::newRow("Wayland") << QString() << QString() << u"wayland-0"_qs << false;
        QTest::newRow("platform chosen") << u"offscreen"_qs << QString() << QString() << false;
    }
    void displayCheck()
    {
        QFETCH(QString, platform);
        QFETCH(QString, display);
        QFETCH(QString, wayland);
        QFETCH(bool, missing);
        const auto message = DisplayCheck::missingDisplay(platform, display, wayland);
        QCOMPARE(message.has_value(), missing);
        if (message)
            QVERIFY(message->contains(u"DISPLAY"_qs));
    }

    void launchSwitch_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("on");
        QTest::newRow("1") << u"1"_qs << true;
        // The value has to be exactly 1: words such as true stay off, and a leading blank is not
        // trimmed away.
        QTest::newRow("true") << u"true"_qs << false;
        QTest::newRow("yes") << u"yes"_qs << false;
        QTest::newRow("leading blank") << u" 1"_qs << false;
        QTest::newRow("empty") << QString() << false;
    }
    void launchSwitch()
    {
        QFETCH(QString, value);
        QFETCH(bool, on);
        QCOMPARE(LaunchSwitch::isOn(value), on);
        // Reading the variable by name must give the same answer as passing its value.
        qputenv("TAVRIN_TEST_SWITCH", value.toUtf8());
        QCOMPARE(LaunchSwitch::isOn("TAVRIN_TEST_SWITCH"), on);
    }

    void panelPlacement_data()
    {
        QTest::addColumn<QRect>("icon");
        QTest::addColumn<QPoint>("topLeft");
        // A 1000 × 800 screen, a 300 × 200 panel, 4 points from the icon.
        QTest::newRow("icon at the top middle") << QRect(500, 0, 20, 20) << QPoint(359, 24);
        // Centred on the icon, x would be 989 - 150 = 839, so it stops at 1000 - 300 = 700. The
        // row above needs no limit: 509 - 150 = 359.
        QTest::newRow("icon in the top-right corner") << QRect(980, 0, 20, 20) << QPoint(700, 24);
        // Below the icon the panel would end at 804 + 200 = 1004, past 800, so y is 780 - 4 - 200
        // = 576. The centred x, 109 - 150 = -41, is raised to 0.
        QTest::newRow("icon at the bottom (panel above)") << QRect(100, 780, 20, 20) << QPoint(0, 576);
        QTest::newRow("no geometry: top right") << QRect() << QPoint(696, 4);
    }
    void panelPlacement()
    {
        QFETCH(QRect, icon);
        QFETCH(QPoint, topLeft);
        QCOMPARE(PanelPlacement::topLeft(icon, QSize(300, 200), QRect(0, 0, 1000, 800)), topLeft);
    }
};

TAVRIN_TEST(ShellDerivationsTest)

#include "ShellDerivationsTest.moc"
