/*
 * Checks the capability map from its geometry to its texts. The first tests give squarify weights
 * and an area and compare the tiles with layouts worked out by hand. The others go through
 * CapabilityTreemap and HeatColor: tags become tiles, project counts become a heat from 0 to 1,
 * and the heat becomes a colour. Label, inset, help text and font size are checked on single tiles
 * or tags. Most tests are tables, with a _data method that Qt Test pairs with the method of the
 * same name.
 */
#include "Tavrin/Knowledge/Squarify.h"
#include "Tavrin/Knowledge/CapabilityTreemap.h"
#include "Tavrin/Knowledge/HeatColor.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace tavrin;

using TreemapItems = std::vector<TreemapItem>;
using RectList = std::vector<QRectF>;
// Qt Test stores table columns as QVariant, so these types must be declared to the meta-type
// system before addColumn and QFETCH use them.
Q_DECLARE_METATYPE(TreemapItems)
Q_DECLARE_METATYPE(RectList)
Q_DECLARE_METATYPE(TagStat)
Q_DECLARE_METATYPE(std::vector<TagStat>)

namespace {

TreemapItems treemapItems(std::initializer_list<double> values)
{
    TreemapItems items;
    // The ids follow the position, t0, t1 and so on, so a tile can be matched to its item even
    // where values repeat.
    for (double value : values)
        items.push_back({QStringLiteral("t%1").arg(items.size()), value});
    return items;
}

bool treemapClose(const QRectF& a, const QRectF& b)
{
    // The expected rectangles are rounded to two decimals, so 171.43 has to match 171.4285…; an
    // exact comparison would fail.
    const auto near = [](double x, double y) { return std::abs(x - y) < 0.005; };
    return near(a.x(), b.x()) && near(a.y(), b.y()) && near(a.width(), b.width()) && near(a.height(), b.height());
}

TagStat treemapStat(const char* tag, qint64 count, qint64 projects)
{
    return {QString::fromUtf8(tag), count, projects};
}

} // namespace

class SquarifyTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void laysOutTheWorkedExamples_data()
    {
        QTest::addColumn<TreemapItems>("items");
        QTest::addColumn<QRectF>("area");
        QTest::addColumn<RectList>("tiles");
        QTest::newRow("one item covers the area")
            << treemapItems({5}) << QRectF(0, 0, 300, 200) << RectList{QRectF(0, 0, 300, 200)};
        // Adding the second item would raise the worst ratio from 3 to 16.
        QTest::newRow("3 and 1 in 400 x 100") << treemapItems({3, 1}) << QRectF(0, 0, 400, 100)
                                              << RectList{QRectF(0, 0, 300, 100), QRectF(300, 0, 100, 100)};
        // The values sum to 24 over 240000, so one unit covers 10000. The two sixes fill a column
        // of 120000 / 400 = 300 wide. In the 300 x 400 left over, 4 and 3 form a row 70000 / 300 =
        // 233.33 high, split into 171.43 and 128.57. The last three stand side by side in the
        // remaining 166.67, with widths of 120, 120 and 60.
        QTest::newRow("6 6 4 3 2 2 1 in 600 x 400")
            << treemapItems({6, 6, 4, 3, 2, 2, 1}) << QRectF(0, 0, 600, 400)
            << RectList{QRectF(0, 0, 300, 200),           QRectF(0, 200, 300, 200),
                        QRectF(300, 0, 171.43, 233.33),   QRectF(471.43, 0, 128.57, 233.33),
                        QRectF(300, 233.33, 120, 166.67), QRectF(420, 233.33, 120, 166.67),
                        QRectF(540, 233.33, 60, 166.67)};
        // The strip runs along the shorter side, here the width of 100, so two equal items are
        // stacked, each 200 high.
        QTest::newRow("a tall area fills strips from the top")
            << treemapItems({1, 1}) << QRectF(0, 0, 100, 400)
            << RectList{QRectF(0, 0, 100, 200), QRectF(0, 200, 100, 200)};
        // This is the 3 and 1 layout again, with each tile moved by 10 and 20.
        QTest::newRow("an offset area keeps its origin")
            << treemapItems({3, 1}) << QRectF(10, 20, 400, 100)
            << RectList{QRectF(10, 20, 300, 100), QRectF(310, 20, 100, 100)};
        QTest::newRow("no items") << TreemapItems{} << QRectF(0, 0, 100, 100) << RectList{};
        // An area without extent gives no tiles at all rather than tiles of zero size.
        QTest::newRow("zero width") << treemapItems({1, 2}) << QRectF(0, 0, 0, 100) << RectList{};
        QTest::newRow("zero height") << treemapItems({1, 2}) << QRectF(0, 0, 100, 0) << RectList{};
        QTest::newRow("values summing to zero") << treemapItems({0, 0}) << QRectF(0, 0, 100, 100) << RectList{};
        // Comparisons with NaN are false, so a check for sum <= 0 alone would let this one
        // through.
        QTest::newRow("a sum that is not a number")
            << treemapItems({1, std::numeric_limits<double>::quiet_NaN()}) << QRectF(0, 0, 100, 100) << RectList{};
    }

    void laysOutTheWorkedExamples()
    {
        QFETCH(TreemapItems, items);
        QFETCH(QRectF, area);
        QFETCH(RectList, tiles);
        const std::vector<TreemapTile> laid = squarify(items, area);
        // The sizes are compared first, as the loop indexes both lists. Where no tiles are
        // expected, the loop does not run, even though there are items.
        QCOMPARE(laid.size(), tiles.size());
        for (size_t i = 0; i < tiles.size(); ++i) {
            // Tiles come back in the order of the items, which are given here from large to small.
            QCOMPARE(laid[i].id, items[i].id);
            if (!treemapClose(laid[i].rect, tiles[i]))
                QFAIL(qPrintable(QStringLiteral("tile %1 is %2,%3 %4x%5")
                                     .arg(i)
                                     .arg(laid[i].rect.x())
                                     .arg(laid[i].rect.y())
                                     .arg(laid[i].rect.width())
                                     .arg(laid[i].rect.height())));
        }
    }

    // A tag without capabilities still gets a visible tile: both tags weigh 1, and each covers
    // 10000 of the 200 x 100 area.
    void aZeroCountWeighsLikeOne()
    {
        const std::vector<TagStat> stats{treemapStat("a", 1, 1), treemapStat("b", 0, 1)};
        const std::vector<TreemapTile> tiles = CapabilityTreemap::tiles(stats, QSizeF(200, 100));
        QCOMPARE(tiles.size(), size_t(2));
        QCOMPARE(tiles[0].rect.width() * tiles[0].rect.height(), tiles[1].rect.width() * tiles[1].rect.height());
        QCOMPARE(tiles[1].id, u"b"_qs);
    }

    void heatFollowsTheProjectCounts_data()
    {
        QTest::addColumn<std::vector<TagStat>>("stats");
        QTest::addColumn<qint64>("lo");
        QTest::addColumn<qint64>("hi");
        QTest::addColumn<qint64>("projects");
        QTest::addColumn<double>("heat");
        // Without stats the bounds are 0 and 1 rather than 0 and 0, which keeps a span to divide
        // by.
        QTest::newRow("no stats") << std::vector<TagStat>{} << qint64(0) << qint64(1) << qint64(1) << 1.0;
        // The bounds come from the projects, 2 and 6, not from the capability counts: "a" has more
        // capabilities and is still the coolest.
        QTest::newRow("lowest is cool") << std::vector<TagStat>{treemapStat("a", 5, 2), treemapStat("b", 3, 6)}
                                        << qint64(2) << qint64(6) << qint64(2) << 0.0;
        QTest::newRow("highest is hot") << std::vector<TagStat>{treemapStat("a", 5, 2), treemapStat("b", 3, 6)}
                                        << qint64(2) << qint64(6) << qint64(6) << 1.0;
        // Three projects lie a quarter of the way from 2 to 6: (3 - 2) / (6 - 2) = 0.25.
        QTest::newRow("between") << std::vector<TagStat>{treemapStat("a", 5, 2), treemapStat("b", 3, 6)} << qint64(2)
                                 << qint64(6) << qint64(3) << 0.25;
        QTest::newRow("outside the bounds is clamped")
            << std::vector<TagStat>{treemapStat("a", 5, 2), treemapStat("b", 3, 6)} << qint64(2) << qint64(6)
            << qint64(9) << 1.0;
        // The span is zero here, so the heat is set to the middle instead of being divided.
        QTest::newRow("all alike are half hot") << std::vector<TagStat>{treemapStat("a", 5, 3), treemapStat("b", 1, 3)}
                                                << qint64(3) << qint64(3) << qint64(3) << 0.5;
    }

    void heatFollowsTheProjectCounts()
    {
        QFETCH(std::vector<TagStat>, stats);
        QFETCH(qint64, lo);
        QFETCH(qint64, hi);
        QFETCH(qint64, projects);
        QFETCH(double, heat);
        const CapabilityTreemap::HeatBounds bounds = CapabilityTreemap::heatBounds(stats);
        QCOMPARE(bounds.lo, lo);
        QCOMPARE(bounds.hi, hi);
        QCOMPARE(CapabilityTreemap::heat(projects, bounds), heat);
    }

    void heatColourBlendsCoolToHot_data()
    {
        QTest::addColumn<double>("heat");
        QTest::addColumn<double>("red");
        QTest::addColumn<double>("green");
        QTest::addColumn<double>("blue");
        QTest::newRow("cool") << 0.0 << 0.27 << 0.31 << 0.42;
        // Each channel is the mean of its two ends, for red (0.27 + 0.95) / 2 = 0.61.
        QTest::newRow("half") << 0.5 << 0.61 << 0.385 << 0.285;
        QTest::newRow("hot") << 1.0 << 0.95 << 0.46 << 0.15;
        // Heat outside 0 to 1 is clamped, as going on along the line would give channels outside
        // the two end colours.
        QTest::newRow("below is cool") << -2.0 << 0.27 << 0.31 << 0.42;
        QTest::newRow("above is hot") << 3.0 << 0.95 << 0.46 << 0.15;
    }

    void heatColourBlendsCoolToHot()
    {
        QFETCH(double, heat);
        QFETCH(double, red);
        QFETCH(double, green);
        QFETCH(double, blue);
        const HeatRgb colour = HeatColor::at(heat);
        // The blend is floating-point arithmetic, so the channels are compared with a tiny
        // tolerance.
        QVERIFY(std::abs(colour.red - red) < 1e-9);
        QVERIFY(std::abs(colour.green - green) < 1e-9);
        QVERIFY(std::abs(colour.blue - blue) < 1e-9);
    }

    void tileLabelsAndHelp_data()
    {
        QTest::addColumn<QRectF>("tile");
        QTest::addColumn<bool>("label");
        QTest::addColumn<QRectF>("drawn");
        // The drawn tile is inset by 1 on each side, so 120 x 60 becomes 118 x 58 and neighbours
        // show a gap.
        QTest::newRow("roomy") << QRectF(0, 0, 120, 60) << true << QRectF(1, 1, 118, 58);
        // Both limits are exclusive: a tile has to be wider than 46 and higher than 26 to carry
        // its label.
        QTest::newRow("exactly 46 wide") << QRectF(0, 0, 46, 60) << false << QRectF(1, 1, 44, 58);
        QTest::newRow("exactly 26 high") << QRectF(10, 10, 80, 26) << false << QRectF(11, 11, 78, 24);
        QTest::newRow("just above both") << QRectF(0, 0, 46.5, 26.5) << true << QRectF(1, 1, 44.5, 24.5);
        // The inset would leave a width of 0.5 and a negative height. Both are held at 1 and the
        // rectangle stays centred: x is (2.5 - 1) / 2 = 0.75 and y is 0.
        QTest::newRow("tiny tile keeps 1 x 1") << QRectF(0, 0, 2.5, 1) << false << QRectF(0.75, 0, 1, 1);
    }

    void tileLabelsAndHelp()
    {
        QFETCH(QRectF, tile);
        QFETCH(bool, label);
        QFETCH(QRectF, drawn);
        QCOMPARE(CapabilityTreemap::showsLabel(tile), label);
        QCOMPARE(CapabilityTreemap::drawnRect(tile), drawn);
    }

    void helpTextCountsInWords_data()
    {
        QTest::addColumn<TagStat>("stat");
        QTest::addColumn<QString>("text");
        QTest::newRow("plural and singular") << treemapStat("swift", 3, 1) << u"swift: 3 capabilities in 1 project"_qs;
        QTest::newRow("singular and plural") << treemapStat("auth", 1, 4) << u"auth: 1 capability in 4 projects"_qs;
        // Only exactly one takes the singular.
        QTest::newRow("zero reads plural") << treemapStat("ml", 0, 0) << u"ml: 0 capabilities in 0 projects"_qs;
        // The tag contains what QString::arg reads as a placeholder. Filling in the tag first and
        // the numbers in later arg calls would put a number into the tag.
        QTest::newRow("a tag with a placeholder stays as it is")
            << treemapStat("100%2 sure", 2, 2) << u"100%2 sure: 2 capabilities in 2 projects"_qs;
    }

    void helpTextCountsInWords()
    {
        QFETCH(TagStat, stat);
        QFETCH(QString, text);
        QCOMPARE(CapabilityTreemap::helpText(stat), text);
    }

    // Both tiles are 100 wide, so the height alone makes the difference. The size grows far more
    // slowly than the tile: nearly nine times the height gives 15 instead of 10.
    void tagSizeFollowsTheTileHeight()
    {
        QCOMPARE(CapabilityTreemap::tagPointSize(QRectF(0, 0, 100, 34)), 10.0);
        QCOMPARE(CapabilityTreemap::tagPointSize(QRectF(0, 0, 100, 300)), 15.0);
    }
};

TAVRIN_TEST(SquarifyTest)

#include "SquarifyTest.moc"
