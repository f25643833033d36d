/*
 * Checks the calculations behind a radar chart on plain values, without a widget: which scores
 * become spokes and in what order, how long the radius is, where a point on a spoke lies, and
 * which text describes the chart. QtTest runs a test once for each row that the function of the
 * same name ending in _data adds, so column names and types there must match the QFETCH lines.
 */
#include "Tavrin/Records/Report/RadarGeometry.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

DimensionScore dimension(const QString& key, const QString& label, qint64 value)
{
    return {key, label, value, {}};
}

// The mixed order separates a result sorted by the built-in order from one that merely copies its
// input.
std::vector<DimensionScore> maturity()
{
    // Deliberately out of order, with a seventh key.
    return {dimension("release", "Release", 20), dimension("tests", "Tests", 30),
            dimension("extra", "Extra", 99),     dimension("funktion", "Function", 40),
            dimension("design", "Design", 60),   dimension("code", "Code & Structure", 55),
            dimension("doku", "Docs", 70)};
}

QStringList keys(const std::vector<DimensionScore>& dimensions)
{
    QStringList list;
    for (const auto& d : dimensions)
        list << d.key;
    return list;
}

} // namespace

class RadarGeometryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void spokeOrder_data()
    {
        QTest::addColumn<std::optional<QStringList>>("order");
        QTest::addColumn<QStringList>("expected");
        // With no order given (nullopt) the built-in six keys apply, so "extra" drops out although
        // its 99 is the highest value.
        QTest::newRow("maturity order, seventh key left out")
            << std::optional<QStringList>() << QStringList{"funktion", "code", "tests", "doku", "design", "release"};
        // "nope" matches no score and is skipped without leaving a gap: four requested keys give
        // three spokes.
        QTest::newRow("given order, missing keys close up")
            << std::optional<QStringList>(QStringList{"doku", "nope", "code", "tests"})
            << QStringList{"doku", "code", "tests"};
        // A given order is followed literally, so repeats stay and "extra" appears once it is
        // named.
        QTest::newRow("a key twice gives it twice")
            << std::optional<QStringList>(QStringList{"code", "code", "extra"}) << QStringList{"code", "code", "extra"};
        // An empty list is an order of its own, unlike nullopt, and yields no spokes instead of
        // the built-in ones.
        QTest::newRow("empty order") << std::optional<QStringList>(QStringList{}) << QStringList{};
    }
    void spokeOrder()
    {
        QFETCH(std::optional<QStringList>, order);
        QFETCH(QStringList, expected);
        QCOMPARE(keys(RadarGeometry::ordered(maturity(), order)), expected);
    }

    void theFirstDimensionOfAKeyIsTaken()
    {
        const std::vector<DimensionScore> twice{dimension("code", "First", 1), dimension("code", "Second", 2)};
        const auto ordered = RadarGeometry::ordered(twice, std::nullopt);
        // QCOMPARE leaves the function on failure, so ordered[0] is read only when there is
        // exactly one element.
        QCOMPARE(ordered.size(), size_t(1));
        QCOMPARE(ordered[0].label, QString("First"));
    }

    void radius_data()
    {
        QTest::addColumn<QSizeF>("area");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("radius");
        // The shorter side counts and the scale divides: 160 * 0.32 / 1.25 = 40.96.
        QTest::newRow("200 × 160 at 1.25") << QSizeF(200, 160) << 1.25 << 40.96;
        QTest::newRow("square at 1") << QSizeF(200, 200) << 1.0 << 64.0;
        QTest::newRow("tall at 1.3") << QSizeF(100, 300) << 1.3 << 100 * 0.32 / 1.3;
    }
    void radius()
    {
        QFETCH(QSizeF, area);
        QFETCH(double, scale);
        QFETCH(double, radius);
        QVERIFY(qFuzzyCompare(RadarGeometry::radius(area, scale), radius));
    }

    void spokesStartUpAndRunClockwise_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("spokes");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<QPointF>("point");
        const QPointF c(100, 100);
        // Widget y grows downwards, so "up" is a negative y offset of the full radius, 50.
        QTest::newRow("spoke 0 up") << 0 << 4 << 1.0 << c + QPointF(0, -50);
        QTest::newRow("spoke 1 of 4 right") << 1 << 4 << 1.0 << c + QPointF(50, 0);
        // Spoke 2 of 4 is half a turn from the top, and the fraction shortens it: 50 * 0.5 = 25.
        QTest::newRow("spoke 2 of 4 down, half") << 2 << 4 << 0.5 << c + QPointF(0, 25);
        // Fractions above 1 are not capped: 50 * 1.2 = 60, which lies outside the ring.
        QTest::newRow("beyond the ring") << 0 << 6 << 1.2 << c + QPointF(0, -60);
        QTest::newRow("spoke 3 of 4 left") << 3 << 4 << 1.0 << c + QPointF(-50, 0);
    }
    void spokesStartUpAndRunClockwise()
    {
        QFETCH(int, index);
        QFETCH(int, spokes);
        QFETCH(double, fraction);
        QFETCH(QPointF, point);
        const QPointF at = RadarGeometry::point(QPointF(100, 100), 50, index, spokes, fraction);
        // The absolute tolerance leaves room for floating-point rounding in the computed position.
        QVERIFY2(qAbs(at.x() - point.x()) < 1e-9 && qAbs(at.y() - point.y()) < 1e-9,
                 qPrintable(QString("%1,%2").arg(at.x()).arg(at.y())));
    }

    void fewerThanThreeSpokesDrawNothing()
    {
        QVERIFY(!RadarGeometry::drawable(2));
        QVERIFY(RadarGeometry::drawable(3));
    }

    void accessibilityLabelReadsEveryOrderedDimension()
    {
        // Two scores are too few for drawable(), yet the label still has to read them out.
        const std::vector<DimensionScore> two{dimension("funktion", "Function", 40),
                                              dimension("code", "Code & Structure", 55)};
        QCOMPARE(RadarGeometry::accessibilityLabel(RadarGeometry::ordered(two, std::nullopt)),
                 QString("Maturity radar: Function 40 of 100, Code & Structure 55 of 100"));
        // An empty list keeps the prefix with its trailing space.
        QCOMPARE(RadarGeometry::accessibilityLabel({}), QString("Maturity radar: "));
    }
};

TAVRIN_TEST(RadarGeometryTest)

#include "RadarGeometryTest.moc"
