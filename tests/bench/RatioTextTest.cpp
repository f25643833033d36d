/*
 * Checks the text bench::ratioText gives a ratio: two decimals from one upwards, and below one as
 * many as three significant digits need.
 */
#include "bench/support/RatioText.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

#include <limits>

using namespace tavrin;

// A benchmark's ratio keeps three significant places however small it is: next to an aim of
// 0.01, 0.0127 must not read "0.01".
class RatioTextTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aRatioKeepsItsSignificantPlaces_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QString>("text");
        QTest::newRow("near an aim of 0.01") << 0.0127 << u"0.0127"_qs;
        QTest::newRow("a thousandth") << 0.00123 << u"0.00123"_qs;
        QTest::newRow("below one") << 0.452 << u"0.452"_qs;
        QTest::newRow("near one") << 1.2234 << u"1.22"_qs;
        QTest::newRow("a round aim") << 1.2 << u"1.20"_qs;
        // Two decimals stay even where three significant digits need only one, so 54.3 gives four
        // digits.
        QTest::newRow("large") << 54.3 << u"54.30"_qs;
        // Zero has no first significant digit to count from, so it gets just the two decimals.
        QTest::newRow("zero") << 0.0 << u"0.00"_qs;
        QTest::newRow("no peer time") << std::numeric_limits<double>::infinity() << u"inf"_qs;
    }
    void aRatioKeepsItsSignificantPlaces()
    {
        QFETCH(double, ratio);
        QFETCH(QString, text);
        QCOMPARE(bench::ratioText(ratio), text);
    }
};

TAVRIN_TEST(RatioTextTest)

#include "RatioTextTest.moc"
