/*
 * Tests the steps of a screenshot alone and then together: crop scales a rectangle from window
 * points to image pixels, chooseHost picks an index from plain window facts, and the capture calls
 * return the host window as PNG. Crop and choice run over data tables without a window on screen.
 * The capture tests show real windows and recognise the wanted one by its size and colour. The
 * last test counts the signals of QVNCaptureState.
 */
#include "QuillonKit/Views/Screenshot.h"
#include "QuillonKit/Overlay/QVNCaptureState.h"
#include "tests/support/TestRegistry.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QSignalSpy>
#include <QtTest>

using namespace tavrin::quillon;

// Has to stand at global scope, since the macro specialises a Qt template.
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

using Facts = Screenshot::WindowFacts;

// Filled by position: the flags follow the member order of WindowFacts, and as they are all bools,
// a reordering there would still compile and change their meaning.
Facts normal(double width, double height)
{
    return Facts{true, true, false, true, QStringLiteral("QMainWindow"), QSizeF(width, height)};
}

// A window painted in one colour, so that the picture can be checked pixel by pixel.
class PaintedWindow final : public QWidget {
public:
    explicit PaintedWindow(QColor colour)
    {
        QPalette palette;
        palette.setColor(QPalette::Window, colour);
        setPalette(palette);
        setAutoFillBackground(true);
    }
};

template <typename T>
T finished(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

} // namespace

class ScreenshotTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theCropScalesPointsToPixels_data()
    {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<QRect>("cut"); // empty: no image
        // 1600 pixels over 800 points is a factor of 2, so top 28 becomes 56 and height 572
        // becomes 1144.
        QTest::newRow("content below a title bar")
            << QSize(1600, 1200) << QRectF(0, 28, 800, 572) << QSizeF(800, 600) << QRect(0, 56, 1600, 1144);
        QTest::newRow("the whole window")
            << QSize(1600, 1200) << QRectF(0, 0, 800, 600) << QSizeF(800, 600) << QRect(0, 0, 1600, 1200);
        // The factor is 3: the edges 0.2 and 10.3 land at 0.6 and 30.9 and widen to 0 and 31, so a
        // partly covered pixel is kept.
        QTest::newRow("rounded outward") << QSize(300, 300) << QRectF(0.2, 0.2, 10.1, 10.1) << QSizeF(100, 100)
                                         << QRect(0, 0, 31, 31);
        // The rectangle runs to 250,150 and is clipped to the 200 x 100 image, which leaves 50 x
        // 50.
        QTest::newRow("partly outside") << QSize(200, 100) << QRectF(150, 50, 100, 100) << QSizeF(200, 100)
                                        << QRect(150, 50, 50, 50);
        QTest::newRow("wholly outside") << QSize(200, 100) << QRectF(300, 0, 10, 10) << QSizeF(200, 100) << QRect();
        QTest::newRow("a window of no width") << QSize(200, 100) << QRectF(0, 0, 10, 10) << QSizeF(0, 100) << QRect();
        QTest::newRow("a window of no height") << QSize(200, 100) << QRectF(0, 0, 10, 10) << QSizeF(100, 0) << QRect();
    }
    void theCropScalesPointsToPixels()
    {
        QFETCH(QSize, image);
        QFETCH(QRectF, rect);
        QFETCH(QSizeF, window);
        QFETCH(QRect, cut);
        // Each pixel tells where it was, so the cut shows which part of the picture it kept.
        QImage picture(image, QImage::Format_RGB32);
        // Red and green hold the low parts of x and y, blue the high parts: x = 300, y = 600 gives
        // 44, 88 and 16 + 2 = 18. The colours stay unique while y / 256 is below 16 and blue fits
        // a byte, which holds for the table's largest image, 1600 x 1200.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                picture.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 16 + y / 256));
        const std::optional<QImage> result = Screenshot::crop(picture, rect, window);
        if (cut.isEmpty()) {
            QVERIFY(!result);
            return;
        }
        QVERIFY(result);
        QCOMPARE(result->size(), cut.size());
        QCOMPARE(result->pixel(0, 0), picture.pixel(cut.topLeft()));
        QCOMPARE(result->pixel(cut.width() - 1, cut.height() - 1), picture.pixel(cut.bottomRight()));
    }

    void theHostIsTheLargestPlainWindow_data()
    {
        QTest::addColumn<std::vector<Facts>>("windows");
        QTest::addColumn<std::optional<int>>("chosen");
        // Each of these is larger than the normal windows in the table and differs from them in
        // one fact only, so a missed check would choose it.
        Facts hidden = normal(2000, 2000);
        hidden.visible = false;
        Facts floating = normal(2000, 2000);
        floating.normalLevel = false;
        Facts panel = normal(2000, 2000);
        panel.panel = true;
        Facts empty = normal(2000, 2000);
        empty.hasContent = false;
        Facts statusBar = normal(2000, 2000);
        statusBar.className = QStringLiteral("TrayStatusBarWindow");
        QTest::newRow("the larger one") << std::vector<Facts>{normal(800, 600), normal(1000, 700)}
                                        << std::optional<int>(1);
        // Both areas are 480,000, so only the order decides.
        QTest::newRow("equal areas keep the first")
            << std::vector<Facts>{normal(800, 600), normal(600, 800)} << std::optional<int>(0);
        QTest::newRow("larger ones that do not count")
            << std::vector<Facts>{hidden, floating, normal(300, 200), panel, empty, statusBar} << std::optional<int>(2);
        QTest::newRow("none counts") << std::vector<Facts>{panel, statusBar} << std::optional<int>();
        QTest::newRow("no windows") << std::vector<Facts>{} << std::optional<int>();
    }
    void theHostIsTheLargestPlainWindow()
    {
        QFETCH(std::vector<Facts>, windows);
        QFETCH(std::optional<int>, chosen);
        const std::optional<std::size_t> found = Screenshot::chooseHost(windows);
        // Compared first: a mismatch leaves the test here, so an empty found is not dereferenced
        // below.
        QCOMPARE(found.has_value(), chosen.has_value());
        if (chosen)
            QCOMPARE(int(*found), *chosen);
    }

    void theCaptureIsThePngOfTheHostWindowAlone()
    {
        PaintedWindow small(Qt::blue);
        small.resize(200, 150);
        PaintedWindow host(QColor(0, 160, 0));
        host.resize(420, 300);
        // The dialog is the largest of the three, so area alone would choose it; the 420 x 300
        // window has to win all the same.
        QDialog larger;
        larger.resize(900, 700);
        small.show();
        host.show();
        larger.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QCOMPARE(Screenshot::hostWindow(), &host);

        const std::optional<QByteArray> png = finished(Screenshot::capturePNG(true));
        QVERIFY(png);
        QVERIFY(png->startsWith("\x89PNG"));
        const QImage picture = QImage::fromData(*png, "PNG");
        // The picture is in device pixels: at a ratio of 2 the host gives 840 x 600.
        QCOMPARE(picture.size(), host.size() * host.devicePixelRatio());
        QCOMPARE(picture.pixelColor(picture.width() / 2, picture.height() / 2), QColor(0, 160, 0));
        QCOMPARE(Screenshot::capturePNGNow(false), png);
    }

    void withoutAHostWindowThereIsNoPicture()
    {
        QDialog only;
        only.resize(300, 200);
        only.show();
        QVERIFY(QTest::qWaitForWindowExposed(&only));
        QVERIFY(!Screenshot::hostWindow());
        QVERIFY(!finished(Screenshot::capturePNG(false)));
        QVERIFY(!Screenshot::capturePNGNow(false));
    }

    void theCaptureStateTellsItsObserversOfEachChange()
    {
        QVNCaptureState state;
        QVERIFY(!state.hidesChrome());
        QSignalSpy changes(&state, &QVNCaptureState::hidesChromeChanged);
        state.setHidesChrome(true);
        state.setHidesChrome(true);
        state.setHidesChrome(false);
        // Setting the value it already has is silent, so three calls give two signals.
        QCOMPARE(changes.size(), 2);
        QCOMPARE(changes[0][0].toBool(), true);
        QCOMPARE(changes[1][0].toBool(), false);
    }
};

TAVRIN_TEST(ScreenshotTest)
#include "ScreenshotTest.moc"
