/*
 * Checks how limit readings become trails of samples and how a trail yields a forecast. A reading
 * and a tool name give a key, under which recordSamples stores capture time and percent in a map
 * it changes in place; minutesToLimit then works from a plain list of samples. The tests share one
 * fixed moment, and small helpers place resets, captures and samples in seconds relative to it, so
 * the results do not depend on the real clock. A slot with a matching _data slot runs once per
 * row.
 */
#include "Tavrin/Usage/LimitTrail.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::ClaudeUsage;

namespace {

const QDateTime trailNow = QDateTime::fromSecsSinceEpoch(1750000000, QTimeZone::utc());

// resetIn counts forward from trailNow and capturedAgo counts backward, so a negative value
// changes sides: resetIn −14400 is a reset four hours past, capturedAgo −60 a capture one minute
// ahead.
Reading trailReading(Window window, double percent, qint64 resetIn, qint64 capturedAgo)
{
    return {window, percent, trailNow.addSecs(resetIn), trailNow.addSecs(-capturedAgo)};
}

Sample sampleAt(qint64 secondsAgo, double percent)
{
    return {trailNow.addSecs(-secondsAgo), percent};
}

} // namespace

class LimitTrailTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theKeyNamesToolWindowAndResetHour_data()
    {
        QTest::addColumn<Reading>("reading");
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("expected");
        // 1750000000 s = 486111.1 h; 1750001800 s = 486111.6 h rounds up.
        QTest::newRow("Claude five-hour")
            << trailReading(Window::fiveHour, 1, 0, 0) << u"Claude"_qs << u"Claude:five_hour:486111"_qs;
        QTest::newRow("half an hour on rounds up")
            << trailReading(Window::sevenDay, 1, 1800, 0) << u"Codex"_qs << u"Codex:seven_day:486112"_qs;
    }
    void theKeyNamesToolWindowAndResetHour()
    {
        QFETCH(Reading, reading);
        QFETCH(QString, tool);
        QFETCH(QString, expected);
        QCOMPARE(sampleKey(reading, tool), expected);
    }

    void recordingKeepsTwoHoursOneSamplePerCaptureAndTheCurrentPeriods()
    {
        const Reading fiveHour = trailReading(Window::fiveHour, 50, 3600, 0);
        // The resets 3,600 s ahead and 14,400 s back round to hours 486112 and 486107, so the two
        // readings get different keys.
        const Reading older = trailReading(Window::fiveHour, 30, -14400, 0); // an earlier period's key
        const QString key = sampleKey(fiveHour, u"Claude"_qs);
        const QString codexKey = sampleKey(fiveHour, u"Codex"_qs);
        SampleTrails trails{
            {key, {sampleAt(7201, 10), sampleAt(7200, 20), sampleAt(0, 50)}},
            {sampleKey(older, u"Claude"_qs), {sampleAt(9000, 30)}},
            {codexKey, {sampleAt(9000, 5)}},
        };

        // Changes trails in place. Of the Claude keys, the one matching a reading in the given
        // limits survives; the older period's key has no such reading and goes.
        recordSamples(trails, Limits{{fiveHour}}, u"Claude"_qs, trailNow);

        // 7,201 s old goes, 7,200 s stays; the capture already at the end is not added again.
        QCOMPARE(trails.value(key), (std::vector{sampleAt(7200, 20), sampleAt(0, 50)}));
        QVERIFY(!trails.contains(sampleKey(older, u"Claude"_qs)));
        // The other tool's trail is not touched, old samples and all.
        QCOMPARE(trails.value(codexKey), std::vector{sampleAt(9000, 5)});

        // The reset is that of fiveHour, so the key stays the same while the capture moves on by a
        // minute. With the clock also 60 s on, the oldest sample is 7,260 s old, which leaves 50 %
        // and the new 55 %.
        const Reading next = trailReading(Window::fiveHour, 55, 3600, -60);
        recordSamples(trails, Limits{{next}}, u"Claude"_qs, trailNow.addSecs(60));
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(trails.value(key).back(), (Sample{next.capturedAt, 55}));
        QCOMPARE(trails.value(key).size(), size_t(2)); // the 7,200 s sample is now too old
    }

    void aNewPeriodStartsWithOneSample()
    {
        SampleTrails trails;
        recordSamples(trails, Limits{{trailReading(Window::fiveHour, 70, 600, 60)}}, u"Codex"_qs, trailNow);
        // The first reset rounds to hour 486111, this one to 486116. The new key therefore starts
        // empty, and the 70 % sample goes with its old key instead of looking like a fall to 2 %.
        const Reading reset = trailReading(Window::fiveHour, 2, 18600, 0);
        recordSamples(trails, Limits{{reset}}, u"Codex"_qs, trailNow);
        QCOMPARE(trails.size(), 1);
        QCOMPARE(trails.value(sampleKey(reset, u"Codex"_qs)), std::vector{sampleAt(0, 2)});
    }

    void minutesToLimit_data()
    {
        QTest::addColumn<std::vector<Sample>>("samples");
        QTest::addColumn<qint64>("seenLater");
        QTest::addColumn<double>("expected"); // −1: none
        // 14:00 at 50 %, 14:30 at 60 %: 10 % in 30 min, 40 % to go.
        const std::vector<Sample> halfHour{sampleAt(1800, 50), sampleAt(0, 60)};
        QTest::newRow("seen at the last sample") << halfHour << qint64(0) << 120.0;
        // The forecast counts from the moment of asking, not from the last sample: 120 − 10 = 110.
        QTest::newRow("seen ten minutes later") << halfHour << qint64(600) << 110.0;
        // The samples are put in order of time first; read as given, they would seem to fall from
        // 60 to 50.
        QTest::newRow("out of order") << std::vector{sampleAt(0, 60), sampleAt(1800, 50)} << qint64(0) << 120.0;
        QTest::newRow("nine minutes apart") << std::vector{sampleAt(540, 50), sampleAt(0, 60)} << qint64(0) << -1.0;
        // Ten minutes is the shortest usable span: 10 % in 10 min is 1 % a minute, so the
        // remaining 40 % take 40 minutes.
        QTest::newRow("ten minutes apart") << std::vector{sampleAt(600, 50), sampleAt(0, 60)} << qint64(0) << 40.0;
        QTest::newRow("falling: a reset between")
            << std::vector{sampleAt(1800, 60), sampleAt(0, 5)} << qint64(0) << -1.0;
        QTest::newRow("flat") << std::vector{sampleAt(1800, 60), sampleAt(0, 60)} << qint64(0) << -1.0;
        QTest::newRow("full") << std::vector{sampleAt(1800, 90), sampleAt(0, 100)} << qint64(0) << -1.0;
        QTest::newRow("latest sample older than half an hour") << halfHour << qint64(1801) << -1.0;
        // 58 % in 30 min leaves about one minute for the last 2 %. Asked 28 minutes later, the
        // plain sum would be negative.
        QTest::newRow("overdue: never below 0")
            << std::vector{sampleAt(1800, 40), sampleAt(0, 98)} << qint64(1700) << 0.0;
        // Counting the 0 % sample would give 60 % in 90 min and so a forecast of 60 minutes.
        QTest::newRow("samples older than an hour left out")
            << std::vector{sampleAt(5400, 0), sampleAt(1800, 50), sampleAt(0, 60)} << qint64(0) << 120.0;
        QTest::newRow("none") << std::vector<Sample>{} << qint64(0) << -1.0;
    }
    void minutesToLimit()
    {
        QFETCH(std::vector<Sample>, samples);
        QFETCH(qint64, seenLater);
        QFETCH(double, expected);
        // The slot of the same name hides the free function, so the namespace has to be spelled
        // out.
        const std::optional<double> minutes = ClaudeUsage::minutesToLimit(samples, trailNow.addSecs(seenLater));
        // −1 can stand for none because a real forecast stops at 0.
        QCOMPARE(minutes.value_or(-1), expected);
    }
};

TAVRIN_TEST(LimitTrailTest)

#include "LimitTrailTest.moc"
