/*
 * Renders RadarChart into images and looks for colours at the spots where a score's dot must lie,
 * next to checks of the spoke order and the accessible name. The spots are worked out by hand from
 * the geometry: the centre of the square, a radius of 0.32 of its side, and the score as a share
 * of that radius. colourNear then searches a small square around each spot, so a dot may be a
 * pixel or two off.
 */
#include "Tavrin/Records/Views/RadarChart.h"
#include "Tavrin/DesignKit/Typography.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

const QColor accent(0x1E, 0x90, 0xFF);
const QColor orange(0xFF, 0x95, 0x00);

std::vector<DimensionScore> sixDimensions()
{
    return {{u"release"_qs, u"Release"_qs, 30, {}}, {u"funktion"_qs, u"Function"_qs, 80, {}},
            {u"tests"_qs, u"Tests"_qs, 45, {}},     {u"code"_qs, u"Code & Structure"_qs, 70, {}},
            {u"design"_qs, u"Design"_qs, 60, {}},   {u"doku"_qs, u"Docs"_qs, 20, {}}};
}

// Whether some pixel within `radius` of `at` is close to `color`.
bool colourNear(const QImage& image, QPoint at, int radius, const QColor& color)
{
    // The square has sides of 2 × radius + 1, so radius 2 means 25 pixels. Nothing clips it: `at`
    // must lie at least `radius` pixels inside the image.
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const QColor pixel = image.pixelColor(at + QPoint(dx, dy));
            // Smoothed edges blend the colour, hence the margin per channel. Accent and orange
            // differ by 225 in red, so neither can pass for the other.
            if (qAbs(pixel.red() - color.red()) < 30 && qAbs(pixel.green() - color.green()) < 30
                && qAbs(pixel.blue() - color.blue()) < 30)
                return true;
        }
    }
    return false;
}

} // namespace

class RadarChartTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void drawsTheScoresWithTheWeakestInOrange()
    {
        RadarChart chart(sixDimensions(), accent, u"doku"_qs);
        QCOMPARE(chart.ordered().size(), size_t(6));
        // The chart reorders its input: Release is first in sixDimensions() but comes last in the
        // name below.
        QCOMPARE(chart.ordered().front().key, u"funktion"_qs);
        QCOMPARE(chart.accessibleName(),
                 u"Maturity radar: Function 80 of 100, Code & Structure 70 of 100, Tests 45 of 100, Docs 20 of 100, "
                 "Design 60 of 100, Release 30 of 100"_qs);
        const QImage image = test::screenshot(chart, u"RadarChart"_qs, QSize(240, 240));
        QVERIFY(!image.isNull());
        // Radius 240 × 0.32 = 76.8 around (120, 120). Funktion (80) straight up, in the accent colour.
        QVERIFY(colourNear(image, QPoint(120, qRound(120 - 0.8 * 76.8)), 2, accent));
        // Doku (20), spoke 3 of 6: straight down, the orange dot.
        QVERIFY(colourNear(image, QPoint(120, qRound(120 + 0.2 * 76.8)), 2, orange));
    }

    void withoutAWeakestKeyNothingIsOrange()
    {
        RadarChart chart(sixDimensions(), accent, u"nope"_qs);
        const QImage image = test::screenshot(chart, u"RadarChart-noWeakest"_qs, QSize(240, 240));
        // A wider square than in the positive check, so that an orange dot slightly off its place
        // would still be found.
        QVERIFY(!colourNear(image, QPoint(120, qRound(120 + 0.2 * 76.8)), 3, orange));
        QVERIFY(colourNear(image, QPoint(120, qRound(120 + 0.2 * 76.8)), 2, accent));
    }

    void twoDimensionsLeaveAnEmptySquare()
    {
        RadarChart chart({{u"funktion"_qs, u"Function"_qs, 40, {}}, {u"code"_qs, u"Code & Structure"_qs, 55, {}}},
                         accent);
        QCOMPARE(chart.accessibleName(), u"Maturity radar: Function 40 of 100, Code & Structure 55 of 100"_qs);
        const QImage image = test::screenshot(chart, u"RadarChart-two"_qs, QSize(200, 200));
        const QColor blank = image.pixelColor(0, 0);
        // Every fourth pixel in both directions, 2500 in all, must equal the corner.
        for (int y = 0; y < image.height(); y += 4)
            for (int x = 0; x < image.width(); x += 4)
                QCOMPARE(image.pixelColor(x, y), blank);
    }

    void largerTextMakesTheChartSmaller()
    {
        QWidget root;
        // The chart is a child of root, which deletes it; the text scale is set on root, not on
        // the chart itself.
        auto* chart = new RadarChart(sixDimensions(), accent, std::nullopt, std::nullopt, &root);
        Typography::apply(&root, 1.3);
        const QImage image = test::screenshot(*chart, u"RadarChart-extraLarge"_qs, QSize(240, 240));
        // The outer ring's top: 120 − 76.8 at scale 1, 120 − 59.1 at 1.3; nothing of it at 1's place.
        QVERIFY(colourNear(image, QPoint(120, qRound(120 - 0.8 * 76.8 / 1.3)), 2, accent));
        // The dot sits 61.4 above the centre at scale 1 and 47.3 at 1.3, so it moves from y 59 to
        // y 73, well beyond the search radius.
        QVERIFY(!colourNear(image, QPoint(120, qRound(120 - 0.8 * 76.8)), 2, accent));
    }
};

TAVRIN_TEST(RadarChartTest)

#include "RadarChartTest.moc"
