/*
 * Feeds ClaudeUsage::weekForecast made-up readings and compares the sentence it returns.
 * weekGoneBy turns a share of the week into a reset time, so a case can fix the projection as used
 * share divided by elapsed share. The table walks the projection's wording across its limits, and
 * outlookComesFirst covers the two texts that take its place. Expected texts are English, so the
 * default locale is switched for the run.
 */
#include "Tavrin/Usage/WeekForecast.h"
#include "tests/Tavrin/Usage/UsagePages/PageTextTypes.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using ClaudeUsage::Limits;
using ClaudeUsage::Reading;
using ClaudeUsage::Window;

namespace {

QDateTime forecastNow()
{
    // Local time, because one expected text names the reset by the clock (22:00).
    return QDateTime(QDate(2026, 12, 17), QTime(10, 0), Qt::LocalTime);
}

// A week reading of `percent` with `gone` of the week behind it.
Limits weekGoneBy(double percent, double gone)
{
    const QDateTime now = forecastNow();
    // The reset lies the remaining part of the week ahead: with `gone` 0.5 that is half of
    // weekSeconds.
    const QDateTime resetsAt = now.addSecs(qRound64((1 - gone) * double(ClaudeUsage::weekSeconds)));
    return Limits{{{Window::fiveHour, 10, now.addSecs(3600), now}, {Window::sevenDay, percent, resetsAt, now}}};
}

using ForecastLimits = std::optional<Limits>;

} // namespace

class WeekForecastTest : public QObject {
    Q_OBJECT

    QLocale m_locale;

private Q_SLOTS:
    // m_locale was constructed before this call and holds the former default, which
    // cleanupTestCase puts back.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }
    void cleanupTestCase() { QLocale::setDefault(m_locale); }

    void forecast_data()
    {
        QTest::addColumn<ForecastLimits>("limits");
        QTest::addColumn<QString>("tool");
        QTest::addColumn<bool>("pullsForward");
        QTest::addColumn<QString>("text"); // empty: no forecast
        const QString none;
        QTest::newRow("no limits") << ForecastLimits() << u"Claude"_qs << false << none;
        QTest::newRow("no week reading") << ForecastLimits(
            Limits{{{Window::fiveHour, 90, forecastNow().addSecs(600), forecastNow()}}})
                                         << u"Claude"_qs << false << none;
        QTest::newRow("a reset that already passed")
            << ForecastLimits(Limits{{{Window::sevenDay, 60, forecastNow().addSecs(-60), forecastNow().addDays(-1)}}})
            << u"Claude"_qs << false << none;
        // 5% after 5% of the week would project to 100%, yet no sentence is expected this early.
        QTest::newRow("too early in the week") << ForecastLimits(weekGoneBy(5, 0.05)) << u"Claude"_qs << false << none;
        QTest::newRow("projected 89") << ForecastLimits(weekGoneBy(44.5, 0.5)) << u"Claude"_qs << false
                                      << u"At this pace the week ends at about 89% \u2014 fine."_qs;
        QTest::newRow("projected 90") << ForecastLimits(weekGoneBy(45, 0.5)) << u"Codex"_qs << false
                                      << u"At this pace the week ends at about 90% \u2014 tight, but enough."_qs;
        QTest::newRow("projected 100") << ForecastLimits(weekGoneBy(50, 0.5)) << u"Claude"_qs << false
                                       << u"At this pace the week ends at about 100% \u2014 tight, but enough."_qs;
        // 15.2 / 0.15 is about 101.3, so the week would overrun, but with 15% of it gone the text
        // stays tentative.
        QTest::newRow("projected 101, still early")
            << ForecastLimits(weekGoneBy(15.2, 0.15)) << u"Claude"_qs << false
            << u"At this pace the week would be full before the reset \u2014 still early in the week, that can change."_qs;
    }
    void forecast()
    {
        QFETCH(ForecastLimits, limits);
        QFETCH(QString, tool);
        QFETCH(bool, pullsForward);
        QFETCH(QString, text);
        const std::optional<QString> forecast = ClaudeUsage::weekForecast(limits, tool, pullsForward, forecastNow());
        QCOMPARE(forecast.value_or(QString()), text);
        // value_or makes a missing forecast and an empty one look alike, so presence is compared
        // on its own.
        QCOMPARE(forecast.has_value(), !text.isEmpty());
    }

    // An outlook says more than the projection: when the week runs out, and quota left unused.
    void outlookComesFirst()
    {
        // 64 / 0.5 projects to 128%. The start and the end of the sentence are checked; the time
        // between them is left open.
        const std::optional<QString> runsOut = ClaudeUsage::weekForecast(weekGoneBy(64, 0.5), u"Claude"_qs, false,
                                                                         forecastNow());
        QVERIFY(runsOut);
        QVERIFY2(runsOut->startsWith(u"At this pace the weekly limit is full around "_qs), qPrintable(*runsOut));
        QVERIFY(runsOut->endsWith(u"(64% used). Slow down or move big work to after the reset."_qs));

        // Half a day is left, so the reset falls at 22:00. 40% over 13/14 of the week projects to
        // about 43%, which leaves the 57% of the text.
        const Limits lastDay = weekGoneBy(40, 1 - 0.5 / 7);
        const QString pulled =
            ClaudeUsage::weekForecast(lastDay, u"Claude"_qs, true, forecastNow()).value_or(QString());
        QCOMPARE(pulled,
                 u"The week ends 22:00, only 40% used \u2014 at this pace about 57% stays unused. Tavrin pulls "
                 u"its own due analyses forward."_qs);
        const QString kept = ClaudeUsage::weekForecast(lastDay, u"Codex"_qs, false, forecastNow()).value_or(QString());
        QVERIFY(kept.endsWith(u"stays unused."_qs));
    }
};

TAVRIN_TEST(WeekForecastTest)

#include "WeekForecastTest.moc"
