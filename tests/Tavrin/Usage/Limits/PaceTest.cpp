/*
 * Checks the verdict on how fast the limits are being used, as a table of readings, an optional
 * forecast in minutes and the expected label and text. The week is judged by its percent used
 * against the share of it gone, both as a ratio and as a lead in points, with different bounds
 * early and late. The five-hour window is judged by its percent or by the forecast, and the
 * stricter finding supplies both label and text.
 */
#include "Tavrin/Usage/Pace.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::ClaudeUsage;

namespace {

const QDateTime paceNow = QDateTime::fromSecsSinceEpoch(1750000000, QTimeZone::utc());

// A seven-day reading with `gone` of its week behind it.
Reading weekAt(double percent, double gone)
{
    return {Window::sevenDay, percent, paceNow.addSecs(qint64((1 - gone) * 604800)), paceNow};
}

// The reset is an hour ahead in each case, so the rows differ by percent and forecast alone.
Reading fiveHourAt(double percent)
{
    return {Window::fiveHour, percent, paceNow.addSecs(3600), paceNow};
}

} // namespace

class PaceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pace_data()
    {
        QTest::addColumn<Limits>("limits");
        QTest::addColumn<double>("eta"); // −1: no forecast
        QTest::addColumn<QString>("label"); // empty: no verdict
        QTest::addColumn<QString>("text");
        QTest::newRow("even pace") << Limits{{weekAt(50, 0.5)}} << -1.0 << u"On track"_qs
                                   << u"50% used, 50% of the week gone"_qs;
        // The ratio is percent used over percent gone, times 100: 55 / 50 gives 110. Easing off
        // starts somewhere above 104, as the next row shows.
        QTest::newRow("ratio 110 later in the week")
            << Limits{{weekAt(55, 0.5)}} << -1.0 << u"Ease off"_qs << u"55% used, 50% of the week gone"_qs;
        QTest::newRow("ratio 104: still on track")
            << Limits{{weekAt(52, 0.5)}} << -1.0 << u"On track"_qs << u"52% used, 50% of the week gone"_qs;
        QTest::newRow("ratio 60: use more")
            << Limits{{weekAt(30, 0.5)}} << -1.0 << u"Use more"_qs << u"30% used, 50% of the week gone"_qs;
        // The same ratio as above, 12 / 20 = 60, but so early in the week that low use is not yet
        // worth a hint.
        QTest::newRow("ratio 60 but under a quarter gone")
            << Limits{{weekAt(12, 0.2)}} << -1.0 << u"On track"_qs << u"12% used, 20% of the week gone"_qs;
        QTest::newRow("ratio 130 later in the week")
            << Limits{{weekAt(65, 0.5)}} << -1.0 << u"Brake"_qs << u"65% used, 50% of the week gone"_qs;
        // The lead is used minus gone: 40 − 14.3 is about 26 points, enough to brake on the first
        // day.
        QTest::newRow("one day in at 40: lead 26")
            << Limits{{weekAt(40, 1.0 / 7)}} << -1.0 << u"Brake"_qs << u"40% used, 14% of the week gone"_qs;
        // A ratio of 140 brakes at mid-week, where 130 is already enough, but not after one day
        // with a lead of just 6 points.
        QTest::newRow("one day in at 20: lead 6, ratio 140")
            << Limits{{weekAt(20, 1.0 / 7)}} << -1.0 << u"Ease off"_qs << u"20% used, 14% of the week gone"_qs;
        // 24.5 − 12 = 12.5 points and 24.5 / 12 = 204. The next row falls a little short on both,
        // with 12 and 180, and only eases off. The text rounds 24.5 up to 25.
        QTest::newRow("early: lead 12.5 and ratio 204")
            << Limits{{weekAt(24.5, 0.12)}} << -1.0 << u"Brake"_qs << u"25% used, 12% of the week gone"_qs;
        QTest::newRow("early: lead 12 but ratio 180")
            << Limits{{weekAt(27, 0.15)}} << -1.0 << u"Ease off"_qs << u"27% used, 15% of the week gone"_qs;
        // The ratio is 200 here, but with 4 % of the week gone a few points of use say little.
        QTest::newRow("very early: under 5% gone is no ease-off")
            << Limits{{weekAt(8, 0.04)}} << -1.0 << u"On track"_qs << u"8% used, 4% of the week gone"_qs;
        // 96 / 90 is a ratio of 107 with a lead of 6, neither of which brakes in the rows above;
        // being this close to full does. The five-hour 85 alone would just ease off.
        QTest::newRow("week at 96 beats the five-hour 85")
            << Limits{{fiveHourAt(85), weekAt(96, 0.9)}} << -1.0 << u"Brake"_qs << u"96% used, 90% of the week gone"_qs;
        QTest::newRow("five-hour 80 eases off an even week")
            << Limits{{fiveHourAt(80), weekAt(50, 0.5)}} << -1.0 << u"Ease off"_qs << u"5-hour window 80% used"_qs;
        QTest::newRow("five-hour 95 brakes")
            << Limits{{fiveHourAt(95.4), weekAt(10, 0.5)}} << -1.0 << u"Brake"_qs << u"5-hour window 95% used"_qs;
        // The minutes are rounded to the nearest five, 7 to 5 and 58 to 60. The next row's 2 would
        // round to 0 and is raised to 5.
        QTest::newRow("forecast 7 min shows 5") << Limits{{fiveHourAt(60), weekAt(10, 0.5)}} << 7.0 << u"Brake"_qs
                                                << u"5-hour window full in about 5 min"_qs;
        QTest::newRow("forecast 2 min shows 5")
            << Limits{{fiveHourAt(60)}} << 2.0 << u"Brake"_qs << u"5-hour window full in about 5 min"_qs;
        QTest::newRow("forecast 58 min shows 60")
            << Limits{{fiveHourAt(60)}} << 58.0 << u"Brake"_qs << u"5-hour window full in about 60 min"_qs;
        // Past an hour the forecast is ignored and the even week decides.
        QTest::newRow("forecast 61 min is no brake") << Limits{{fiveHourAt(60), weekAt(50, 0.5)}} << 61.0
                                                     << u"On track"_qs << u"50% used, 50% of the week gone"_qs;
        // The forecast speaks of the five-hour window, so it is dropped when that reading is
        // missing; 10 minutes would otherwise brake.
        QTest::newRow("forecast without a five-hour reading")
            << Limits{{weekAt(50, 0.5)}} << 10.0 << u"On track"_qs << u"50% used, 50% of the week gone"_qs;
        // Without a week there is no even pace to report, so a five-hour window below 80 % gives
        // no verdict at all, not "On track".
        QTest::newRow("no week, five-hour 79") << Limits{{fiveHourAt(79)}} << -1.0 << QString() << QString();
        QTest::newRow("no week, five-hour 80")
            << Limits{{fiveHourAt(80)}} << -1.0 << u"Ease off"_qs << u"5-hour window 80% used"_qs;
        Reading passed = weekAt(99, 0.5);
        // A reset exactly at now already counts as passed. The 99 % belongs to a finished week and
        // must not brake the new one.
        passed.resetsAt = paceNow;
        QTest::newRow("week reset passed") << Limits{{passed}} << -1.0 << QString() << QString();
        QTest::newRow("no readings") << Limits{} << -1.0 << QString() << QString();
    }
    void pace()
    {
        QFETCH(Limits, limits);
        QFETCH(double, eta);
        QFETCH(QString, label);
        QFETCH(QString, text);
        // The slot named pace hides the free function, hence the namespace. A negative eta becomes
        // no forecast.
        const auto reading = ClaudeUsage::pace(limits, eta < 0 ? std::nullopt : std::optional(eta), paceNow);
        QCOMPARE(reading ? paceLabel(reading->level) : QString(), label);
        QCOMPARE(reading ? reading->text : QString(), text);
    }
};

TAVRIN_TEST(PaceTest)

#include "PaceTest.moc"
