/*
 * Checks that the filled width of a gauge bar stays between 0 and the full width, and that a row
 * without a reading has no bar and a lighter word.
 */
#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/GaugeBar.h"
#include "Tavrin/DesignKit/GaugeRow.h"
#include "tests/support/TestRegistry.h"

#include <QLabel>
#include <QtTest>

#include <cmath>

using namespace tavrin;

class GaugesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void barWidthIsClamped_data()
    {
        QTest::addColumn<double>("share");
        QTest::addColumn<double>("width");
        QTest::newRow("half") << 0.5 << 50.0;
        QTest::newRow("negative") << -0.2 << 0.0;
        QTest::newRow("over full") << 1.7 << 100.0;
        // NaN fails every ordered comparison, so a plain clamp can let it through; the expected
        // width is 0.
        QTest::newRow("not a number") << std::nan("") << 0.0;
    }
    void barWidthIsClamped()
    {
        QFETCH(double, share);
        QFETCH(double, width);
        // The full width is 100, so a share of 0.5 fills 50, and 1.7 stops at 100.
        QCOMPARE(GaugeBar::filledWidth(share, 100), width);
    }

    void aQuietReadingHasNoBarAndRegularWeight()
    {
        GaugeRow quiet(u"CPU"_qs, GaugeReading::absent());
        GaugeRow busy(u"CPU"_qs, GaugeReading{u"high"_qs, 0.9, Color::systemOrange()});
        QVERIFY(!quiet.hasBar());
        QVERIFY(busy.hasBar());
        QCOMPARE(quiet.findChild<QLabel*>(u"word"_qs)->font().weight(), QFont::Normal);
        QCOMPARE(busy.findChild<QLabel*>(u"word"_qs)->font().weight(), QFont::DemiBold);
    }
};

TAVRIN_TEST(GaugesTest)

#include "GaugesTest.moc"
