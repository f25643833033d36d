/*
 * Checks the geometry of the architecture map as plain numbers, without drawing anything: how
 * bands are stacked, which edges become arrows and through which points, and the accessible name.
 * archThreeBands() supplies the bands whose positions stacksTheBands() pins down, and the arrow
 * tests build on those same positions. A change of a margin or gap in the layout therefore shows
 * up in both groups.
 */
#include "Tavrin/Projects/ArchDiagramLayout.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using ArchDiagramLayout::Arrow;
using ArchDiagramLayout::Band;
using ArchDiagramLayout::BandContent;

using ArchBands = std::vector<Band>;
using ArchEdges = std::vector<ArchEdge>;
using ArchArrows = std::vector<Arrow>;
// QtTest stores data columns as QVariant, so both list types must be declared as metatypes before
// addColumn() and QFETCH use them.
Q_DECLARE_METATYPE(ArchEdges)
Q_DECLARE_METATYPE(ArchArrows)

namespace {

// Three bands 300 wide: a label of 15 over chips 40 high, a label only, and chips 20 high.
ArchBands archThreeBands()
{
    return ArchDiagramLayout::bands({{u"UI"_qs, 15, 40}, {u"Core"_qs, 15, 0}, {u"Data"_qs, 15, 20}}, 300);
}

// Builds the expected arrow: down to half height, across, down to the end, and two head corners 5
// to each side and 5 above the tip. From (150, 83) to (150, 150) the bends lie at 116.5 and the
// corners at (145, 145) and (155, 145).
Arrow archArrow(QPointF start, QPointF end)
{
    const double middle = (start.y() + end.y()) / 2;
    return {start, QPointF(start.x(), middle),        QPointF(end.x(), middle),
            end,   QPointF(end.x() - 5, end.y() - 5), QPointF(end.x() + 5, end.y() - 5)};
}

} // namespace

class ArchDiagramLayoutTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void stacksTheBands()
    {
        const ArchBands bands = archThreeBands();
        QCOMPARE(bands.size(), size_t(3));
        // 10 + 15 + 6 + 40 + 10 = 81 high.
        QCOMPARE(bands[0].frame, QRectF(0, 0, 300, 81));
        QCOMPARE(bands[0].labelRect, QRectF(10, 10, 280, 15));
        QCOMPARE(bands[0].chipsRect, QRectF(10, 31, 280, 40));
        // 18 below, a label only: 10 + 15 + 10.
        QCOMPARE(bands[1].frame, QRectF(0, 99, 300, 35));
        QCOMPARE(bands[1].labelRect, QRectF(10, 109, 280, 15));
        QVERIFY(bands[1].chipsRect.isEmpty());
        // The top is 99 + 35 + 18 = 152, and the height is 10 + 15 + 6 + 20 + 10 = 61.
        QCOMPARE(bands[2].frame, QRectF(0, 152, 300, 61));
        QCOMPARE(bands[2].chipsRect, QRectF(10, 183, 280, 20));
        // The last band ends at 152 + 61 = 213, with no gap added below it.
        QCOMPARE(ArchDiagramLayout::height(bands), 213.0);
        QCOMPARE(ArchDiagramLayout::height({}), 0.0);
    }

    void aNarrowWidthLeavesNoNegativeInside()
    {
        const ArchBands bands = ArchDiagramLayout::bands({{u"UI"_qs, 15, 10}}, 12);
        // Margins of 10 on both sides would leave 12 - 20 = -8, which is held at 0. The frame
        // keeps the full width.
        QCOMPARE(bands[0].labelRect.width(), 0.0);
        QCOMPARE(bands[0].frame.width(), 12.0);
    }

    void drawsOnlyDownwardEdges_data()
    {
        QTest::addColumn<ArchEdges>("edges");
        QTest::addColumn<ArchArrows>("arrows");
        // Arrows run down the middle, at 300 / 2 = 150, and stay 2 clear of both frames: the first
        // band ends at 81, so the start is 83, and the next begins at 99, so the end is 97.
        const Arrow uiToCore = archArrow(QPointF(150, 83), QPointF(150, 97));
        const Arrow uiToData = archArrow(QPointF(150, 83), QPointF(150, 150));
        const Arrow coreToData = archArrow(QPointF(150, 136), QPointF(150, 150));
        QTest::newRow("no edges") << ArchEdges{} << ArchArrows{};
        QTest::newRow("neighbours") << ArchEdges{{u"UI"_qs, u"Core"_qs}} << ArchArrows{uiToCore};
        QTest::newRow("skipping a band") << ArchEdges{{u"UI"_qs, u"Data"_qs}} << ArchArrows{uiToData};
        QTest::newRow("upwards draws nothing") << ArchEdges{{u"Data"_qs, u"UI"_qs}} << ArchArrows{};
        QTest::newRow("to itself draws nothing") << ArchEdges{{u"Core"_qs, u"Core"_qs}} << ArchArrows{};
        QTest::newRow("an unknown label draws nothing")
            << ArchEdges{{u"UI"_qs, u"Cloud"_qs}, {u"Cloud"_qs, u"Data"_qs}} << ArchArrows{};
        QTest::newRow("labels are compared exactly") << ArchEdges{{u"ui"_qs, u"Core"_qs}} << ArchArrows{};
        QTest::newRow("edge order kept, duplicates drawn twice")
            << ArchEdges{{u"Core"_qs, u"Data"_qs}, {u"UI"_qs, u"Core"_qs}, {u"Core"_qs, u"Data"_qs}}
            << ArchArrows{coreToData, uiToCore, coreToData};
    }

    void drawsOnlyDownwardEdges()
    {
        QFETCH(ArchEdges, edges);
        QFETCH(ArchArrows, arrows);
        QCOMPARE(ArchDiagramLayout::arrows(archThreeBands(), edges), arrows);
    }

    void aTargetWithin4PointsBelowDrawsNothing_data()
    {
        QTest::addColumn<double>("gap");
        QTest::addColumn<bool>("drawn");
        // The clearance of 2 at both ends uses up a gap of 4: start and end would both be at 52. A
        // gap of 4.5 leaves half a point, which is enough to draw.
        QTest::newRow("4 points") << 4.0 << false;
        QTest::newRow("4.5 points") << 4.5 << true;
        QTest::newRow("overlapping") << -10.0 << false;
    }

    void aTargetWithin4PointsBelowDrawsNothing()
    {
        QFETCH(double, gap);
        QFETCH(bool, drawn);
        const ArchBands bands{{u"A"_qs, QRectF(0, 0, 100, 50), {}, {}},
                              {u"B"_qs, QRectF(0, 50 + gap, 100, 50), {}, {}}};
        QCOMPARE(ArchDiagramLayout::arrows(bands, {{u"A"_qs, u"B"_qs}}).size(), size_t(drawn ? 1 : 0));
    }

    void aSharedLabelAttachesToItsFirstBand()
    {
        const ArchBands bands = ArchDiagramLayout::bands({{u"A"_qs, 15, 0}, {u"B"_qs, 15, 0}, {u"A"_qs, 15, 0}}, 100);
        // The second A lies below B, so attaching B → A to it would give a second arrow. The
        // single arrow shows that the first A is used for targets too.
        const ArchArrows arrows = ArchDiagramLayout::arrows(bands, {{u"A"_qs, u"B"_qs}, {u"B"_qs, u"A"_qs}});
        // A → B runs from the first A; B → A would go up to that same first A, so it draws nothing.
        QCOMPARE(arrows.size(), size_t(1));
        // Half of the width of 100, and 2 below the first band, which ends at 10 + 15 + 10 = 35.
        QCOMPARE(arrows[0].start, QPointF(50, bands[0].frame.bottom() + 2));
    }

    void namesEveryLayerAndEdge()
    {
        QCOMPARE(ArchDiagramLayout::accessibleName(4, 3), u"Architecture map: 4 layers, 3 connections"_qs);
        QCOMPARE(ArchDiagramLayout::accessibleName(1, 0), u"Architecture map: 1 layers, 0 connections"_qs);
    }
};

TAVRIN_TEST(ArchDiagramLayoutTest)

#include "ArchDiagramLayoutTest.moc"
