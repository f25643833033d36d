#include "Tavrin/MainWindow/FrameFit.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

// The first window at its default size on a 1440×900 screen whose panel takes the top 24
// pixels, under a window manager that draws a 4-pixel border and a 20-pixel title bar.
class FrameFitTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theFrameStaysInTheAvailableArea_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QMargins>("margins");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("expected");
        const QMargins border(4, 20, 4, 4);
        const QRect screen(0, 24, 1440, 876);
        // Sized to the area without its frame: 28 pixels too high and 8 too wide.
        QTest::newRow("window of the whole area")
            << QRect(0, 24, 1448, 904) << border << screen << QRect(0, 24, 1440, 876);
        QTest::newRow("fits: left where it is")
            << QRect(100, 50, 1108, 724) << border << screen << QRect(100, 50, 1108, 724);
        QTest::newRow("fits in size, hangs below: moved up")
            << QRect(100, 300, 1108, 724) << border << screen << QRect(100, 176, 1108, 724);
        QTest::newRow("no frame yet drawn")
            << QRect(0, 24, 1440, 876) << QMargins() << screen << QRect(0, 24, 1440, 876);
        // A screen smaller than the window's least size: the title bar and the left edge stay on it.
        QTest::newRow("screen below the least size")
            << QRect(0, 0, 1108, 724) << border << QRect(0, 0, 1024, 600) << QRect(0, 0, 1108, 724);
    }
    void theFrameStaysInTheAvailableArea()
    {
        QFETCH(QRect, frame);
        QFETCH(QMargins, margins);
        QFETCH(QRect, available);
        QFETCH(QRect, expected);
        QCOMPARE(frameFit::fitted(frame, margins, available, QSize(1100, 700)), expected);
    }
};

TAVRIN_TEST(FrameFitTest)
#include "FrameFitTest.moc"
