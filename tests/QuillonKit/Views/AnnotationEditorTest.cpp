/*
 * Checks the screenshot annotation editor from its geometry up to its buttons. The first tests
 * call the static fittedScale and composite with plain numbers and strokes, where the results can
 * be worked out by hand. The later ones drag on the canvas with simulated mouse events, press the
 * editor's buttons and look for red pixels in the grabbed canvas or in the bytes that `done`
 * carries. The pictures are plain white, so red can only come from a stroke.
 */
#include "QuillonKit/Views/QVNAnnotationCanvas.h"
#include "QuillonKit/Views/QVNScreenshotAnnotationEditor.h"
#include "QuillonKit/Views/Screenshot.h"
#include "tests/QuillonKit/Views/ViewShots.h"
#include "tests/support/TestRegistry.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;

namespace {

using Strokes = std::vector<std::vector<QPointF>>;

QByteArray whitePNG(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return *Screenshot::encodePNG(image);
}

// The limits accept strong red and leave out softened edges: pure red half blended with white is
// about (255, 128, 128) and does not count.
bool isRed(QColor colour)
{
    return colour.red() > 200 && colour.green() < 60 && colour.blue() < 60;
}

int redPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += isRed(image.pixelColor(x, y)) ? 1 : 0;
    return count;
}

// Needs at least one point: the first is pressed, the last released, and moves are sent from the
// second point on. A repeated point gives a move that goes nowhere.
void drag(QWidget* canvas, const std::vector<QPoint>& points)
{
    QTest::mousePress(canvas, Qt::LeftButton, {}, points.front());
    for (std::size_t index = 1; index < points.size(); ++index)
        QTest::mouseMove(canvas, points[index]);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, points.back());
}

// Ends the whole test program when the button is not found, so callers can use the result without
// a null check.
QPushButton* button(QWidget& view, const char* name)
{
    auto* found = view.findChild<QPushButton*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no %s", name);
    return found;
}

} // namespace

Q_DECLARE_METATYPE(Strokes)

class AnnotationEditorTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each test, and each data row, runs with an English default locale whatever the machine uses;
    // cleanup() sets the system's again.
    void init() { QLocale::setDefault(QLocale(QLocale::English)); }
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    void theImageIsFittedWithItsAspectKept_data()
    {
        QTest::addColumn<QSizeF>("display");
        QTest::addColumn<QSizeF>("image");
        QTest::addColumn<double>("factor");
        QTest::addColumn<QPointF>("offset");
        // The smaller ratio wins: 600/1200 = 0.5 against 600/800 = 0.75. The picture is then
        // 600×400, and the 200 points left over in height are split into 100 above and 100 below.
        QTest::newRow("wide image, square area") << QSizeF(600, 600) << QSizeF(1200, 800) << 0.5 << QPointF(0, 100);
        // Small pictures are enlarged: 400/200 = 2 is less than 800/100 = 8, the picture becomes
        // 200×400, and half of the remaining 600 points is the left offset of 300.
        QTest::newRow("tall image, wide area") << QSizeF(800, 400) << QSizeF(100, 200) << 2.0 << QPointF(300, 0);
        // An empty area or picture yields factor 1 and no offset, so code that divides by the
        // factor never meets a zero.
        QTest::newRow("an area never measured") << QSizeF(0, 0) << QSizeF(1200, 800) << 1.0 << QPointF(0, 0);
        QTest::newRow("an empty image") << QSizeF(600, 600) << QSizeF(0, 800) << 1.0 << QPointF(0, 0);
    }
    void theImageIsFittedWithItsAspectKept()
    {
        QFETCH(QSizeF, display);
        QFETCH(QSizeF, image);
        const auto placement = QVNScreenshotAnnotationEditor::fittedScale(display, image);
        QTEST(placement.factor, "factor");
        QTEST(placement.offset, "offset");
    }

    void theMarksAreBurnedWhereTheTesterSawThem_data()
    {
        QTest::addColumn<Strokes>("strokes");
        QTest::addColumn<QPoint>("red"); // a pixel of the result that must be red; (-1,-1): none at all
        QTest::addColumn<QPoint>("white");
        // A 1200×800 picture in a 600×600 area: scale 0.5, 100 points of margin above and below.
        QTest::newRow("on the picture") << Strokes{{QPointF(100, 200), QPointF(500, 200)}} << QPoint(600, 200)
                                        << QPoint(600, 210);
        // A width of 3 on screen is 3/0.5 = 6 in the picture, three to each side of y = 200, so
        // row 202 is red and row 206 is white.
        QTest::newRow("three points wide on screen, six in the picture")
            << Strokes{{QPointF(100, 200), QPointF(500, 200)}} << QPoint(600, 202) << QPoint(600, 206);
        // The line at y = 40 maps to (40−100)/0.5 = −120, above the picture's top edge, so nothing
        // of it is burned in.
        QTest::newRow("in the margin") << Strokes{{QPointF(100, 40), QPointF(500, 40)}} << QPoint(-1, -1)
                                       << QPoint(600, 0);
        QTest::newRow("a single point leaves nothing")
            << Strokes{{QPointF(300, 300)}} << QPoint(-1, -1) << QPoint(400, 400);
    }
    void theMarksAreBurnedWhereTheTesterSawThem()
    {
        QFETCH(Strokes, strokes);
        QFETCH(QPoint, red);
        QFETCH(QPoint, white);
        const QImage result = QImage::fromData(
            QVNScreenshotAnnotationEditor::composite(whitePNG({1200, 800}), strokes, {600, 600}));
        QCOMPARE(result.size(), QSize(1200, 800));
        if (red.x() < 0)
            QCOMPARE(redPixels(result), 0);
        else
            QVERIFY(isRed(result.pixelColor(red)));
        QCOMPARE(result.pixelColor(white), QColor(Qt::white));
    }

    void withoutMarksTheInputComesBackByteForByte_data()
    {
        QTest::addColumn<QByteArray>("png");
        QTest::addColumn<Strokes>("strokes");
        QTest::newRow("no strokes") << whitePNG({40, 30}) << Strokes{};
        // Input that can't be decoded is handed back as it came, even with a stroke to draw.
        QTest::newRow("bytes that are no picture") << QByteArray("not a png") << Strokes{{{1, 1}, {9, 9}}};
    }
    void withoutMarksTheInputComesBackByteForByte()
    {
        QFETCH(QByteArray, png);
        QFETCH(Strokes, strokes);
        // The bytes are compared, not the pixels, so encoding the same picture anew would not be
        // enough.
        QCOMPARE(QVNScreenshotAnnotationEditor::composite(png, strokes, {100, 100}), png);
    }

    void draggingDrawsAndUndoTakesBackTheLastStroke()
    {
        const QByteArray png = whitePNG({800, 500});
        QVNScreenshotAnnotationEditor editor(png);
        editor.resize(640, 520);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QWidget* canvas = editor.canvas();
        QPushButton* undo = button(editor, "qvn_annotation_undo");
        QVERIFY(!undo->isEnabled());

        drag(canvas, {{100, 100}, {100, 100}}); // never moved: no stroke
        QVERIFY(editor.canvas()->strokes().empty());
        drag(canvas, {{60, 120}, {140, 120}, {220, 160}});
        drag(canvas, {{60, 200}, {200, 200}});
        QCOMPARE(editor.canvas()->strokes().size(), std::size_t(2));
        QVERIFY(undo->isEnabled());
        QVERIFY(saveShot(editor, QStringLiteral("annotation-marked")));

        const QImage shown = canvas->grab().toImage();
        // The grabbed image is in device pixels while the drag points are logical, hence the
        // multiplication; without it the check would look at the wrong spot on a scaled display.
        QVERIFY(isRed(shown.pixelColor(QPoint(100, 120) * shown.devicePixelRatio())));
        undo->click();
        QCOMPARE(editor.canvas()->strokes().size(), std::size_t(1));
        // (220, 160) is the end of the first stroke, so undo removed the second. The pixel at
        // (130, 200) further down lay on that second stroke and must have lost its red.
        QCOMPARE(editor.canvas()->strokes().front().back(), QPointF(220, 160));
        const QImage afterUndo = canvas->grab().toImage();
        QVERIFY(isRed(afterUndo.pixelColor(QPoint(100, 120) * afterUndo.devicePixelRatio())));
        QVERIFY(!isRed(afterUndo.pixelColor(QPoint(130, 200) * afterUndo.devicePixelRatio())));

        QSignalSpy done(&editor, &QVNScreenshotAnnotationEditor::done);
        button(editor, "qvn_annotation_use")->click();
        QCOMPARE(done.size(), 1);
        const QByteArray marked = done[0][0].toByteArray();
        QVERIFY(marked != png);
        QVERIFY(redPixels(QImage::fromData(marked)) > 0);
    }

    // Until the button is released the stroke is in current() and not among strokes(). Using the
    // picture at that moment therefore counts as having no marks, and the input bytes come back
    // unchanged.
    void aStrokeStillBeingDrawnIsNotTaken()
    {
        const QByteArray png = whitePNG({300, 200});
        QVNScreenshotAnnotationEditor editor(png);
        editor.resize(420, 420);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QTest::mousePress(editor.canvas(), Qt::LeftButton, {}, {50, 150});
        QTest::mouseMove(editor.canvas(), {150, 150});
        QVERIFY(editor.canvas()->current());
        QSignalSpy done(&editor, &QVNScreenshotAnnotationEditor::done);
        button(editor, "qvn_annotation_use")->click();
        QCOMPARE(done.size(), 1);
        QCOMPARE(done[0][0].toByteArray(), png);
        // Ends the press begun above, so no mouse button stays down for the tests that follow.
        QTest::mouseRelease(editor.canvas(), Qt::LeftButton, {}, {150, 150});
    }

    void cancelHandsNothingBack()
    {
        QVNScreenshotAnnotationEditor editor(whitePNG({300, 200}));
        QSignalSpy done(&editor, &QVNScreenshotAnnotationEditor::done);
        QSignalSpy cancelled(&editor, &QVNScreenshotAnnotationEditor::cancelled);
        button(editor, "qvn_annotation_cancel")->click();
        QCOMPARE(cancelled.size(), 1);
        QCOMPARE(done.size(), 0);
    }

    // The strokes are only meaningful with the size they were drawn in, so displaySize() must stay
    // 600×600 after the later resize. With 300×900 the scale would be 0.25 and the top margin 350,
    // and (100, 200) would map to (400, −600), outside the picture.
    void theMarksAreMappedWithTheSizeOfTheLastDrag()
    {
        QVNAnnotationCanvas canvas(QImage::fromData(whitePNG({1200, 800})));
        canvas.resize(600, 600);
        canvas.dragTo({100, 200});
        canvas.dragTo({500, 200});
        canvas.endDrag();
        canvas.resize(300, 900);
        QCOMPARE(canvas.displaySize(), QSizeF(600, 600));
        const QImage result = QImage::fromData(
            QVNScreenshotAnnotationEditor::composite(whitePNG({1200, 800}), canvas.strokes(), canvas.displaySize()));
        QVERIFY(isRed(result.pixelColor(600, 200)));
    }
};

TAVRIN_TEST(AnnotationEditorTest)
#include "AnnotationEditorTest.moc"
