/*
 * Drives the limit watch through a test store: most tests write Claude or Codex limit files, await
 * a refresh, then look at the store's usage state and at the watch's trails, stages and pace. A
 * refresh takes its moment as an argument, so time passes by handing in later values, not by
 * waiting. Its force flag lifts the interval that otherwise holds between Codex reads. The
 * tightness test uses no files and puts limits straight into the state. The files outlast a store,
 * so cleanup removes them after each row.
 */
#include "Tavrin/Usage/LimitWatch.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "tests/Tavrin/Usage/Limits/LimitFiles.h"
#include "tests/Tavrin/Usage/UsageOf.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QSignalSpy>
#include <QTimeZone>
#include <QtTest>

using namespace tavrin;
using ClaudeUsage::Reading;
using ClaudeUsage::Window;

namespace {

// The moment the watch reads at; the recorded files carry times from it.
QDateTime watchNow()
{
    return {QDate(2026, 12, 9), QTime(10, 0), QTimeZone::utc()};
}

// The reset is tied to the given now, two hours ahead for the five-hour window and three days for
// the week. Readings made from the same now thus share their reset, and so their trail, however
// their captures differ. A negative capturedAgo puts the capture after now.
Reading watchReading(Window window, double percent, const QDateTime& now, qint64 capturedAgo = 60)
{
    const qint64 resetIn = window == Window::fiveHour ? 7200 : 259200;
    return {window, percent, now.addSecs(resetIn), now.addSecs(-capturedAgo)};
}

void writeClaude(const std::vector<Reading>& readings)
{
    test::writeFileAt(ClaudeUsage::limitsFilePath(), test::claudeLimitsFile(readings));
}

// Only the five-hour percent varies; the week stays at 30 %. The log gets the same capture time as
// the readings in it, one minute before now.
void writeCodex(double fiveHour, const QDateTime& now)
{
    test::writeCodexLog(
        test::homeDir(),
        test::codexLogLine(watchReading(Window::fiveHour, fiveHour, now), watchReading(Window::sevenDay, 30, now)),
        watchReading(Window::fiveHour, fiveHour, now).capturedAt);
}

// −1 stands for two cases: no Codex limits in the state, or limits without a five-hour reading.
double codexFiveHour(const WibbeltStore& store)
{
    const auto& limits = test::usageOf(store).state().codexLimits;
    const auto reading = limits ? limits->reading(Window::fiveHour) : std::nullopt;
    return reading ? reading->percent : -1;
}

} // namespace

class LimitWatchTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this after each test function and each data row. One test also calls it midway
    // to make the files disappear.
    void cleanup()
    {
        QFile::remove(ClaudeUsage::limitsFilePath());
        QDir(test::homeDir() + u"/.codex"_qs).removeRecursively();
    }

    void aRefreshPutsBothAgentsLimitsIntoTheStore()
    {
        const QDateTime now = watchNow();
        const std::vector<Reading> claude{watchReading(Window::fiveHour, 42, now),
                                          watchReading(Window::sevenDay, 17, now)};
        writeClaude(claude);
        writeCodex(63, now);
        test::StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        // Has to exist before the refresh, since a spy records just the signals sent after it was
        // made.
        QSignalSpy changes(&test::usageOf(store), &UsageStore::limitsChanged);

        fixture.await(test::usageOf(store).refreshClaudeLimits(now, false));

        QVERIFY(test::usageOf(store).state().claudeLimits);
        QCOMPARE(test::usageOf(store).state().claudeLimits->readings, claude);
        QCOMPARE(codexFiveHour(store), 63.0);
        QCOMPARE(test::usageOf(store).state().codexLimits->reading(Window::sevenDay)->percent, 30.0);
        // The number of signals is left open: Claude and Codex may be reported together or apart.
        QVERIFY(!changes.isEmpty());
        // The read time is the moment handed to the refresh, not the wall clock; the Codex
        // interval is measured from it.
        QCOMPARE(test::usageOf(store).limitWatch().codexReadAt().value_or(QDateTime()), now);

        // Gone files: both read as none, not as the old values.
        cleanup();
        // 600 s is past the five-minute Codex interval. Within it an unforced refresh would not
        // look at the logs, and the old Codex limits would stay.
        fixture.await(test::usageOf(store).refreshClaudeLimits(now.addSecs(600), false));
        QVERIFY(!test::usageOf(store).state().claudeLimits);
        QVERIFY(!test::usageOf(store).state().codexLimits);
    }

    void codexIsReadAtMostEveryFiveMinutesUnlessForced_data()
    {
        QTest::addColumn<int>("later");
        QTest::addColumn<bool>("force");
        QTest::addColumn<double>("expected");
        QTest::newRow("299 s later: the earlier reading stays") << 299 << false << 10.0;
        QTest::newRow("300 s later: read again") << 300 << false << 55.0;
        QTest::newRow("forced 1 s later: read again") << 1 << true << 55.0;
    }
    void codexIsReadAtMostEveryFiveMinutesUnlessForced()
    {
        QFETCH(int, later);
        QFETCH(bool, force);
        QFETCH(double, expected);
        const QDateTime now = watchNow();
        writeCodex(10, now);
        test::StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        fixture.await(test::usageOf(store).refreshClaudeLimits(now, false));
        QCOMPARE(codexFiveHour(store), 10.0);

        // Both logs carry the same capture time, so the result turns on whether the second refresh
        // reads at all: 299 s is one short of the interval and keeps 10, 300 s gives 55.
        writeCodex(55, now);
        // The moment is later than the first read by the row's seconds; force overrides the
        // interval even after 1 s.
        fixture.await(test::usageOf(store).refreshClaudeLimits(now.addSecs(later), force));
        QCOMPARE(codexFiveHour(store), expected);
    }

    void eachToolsPipelineRunsClaudeFirstThenCodex_data()
    {
        QTest::addColumn<bool>("claudeFile");
        QTest::addColumn<bool>("codexLog");
        QTest::addColumn<QStringList>("expected");
        // The order is by tool, then by stage: both stages finish for Claude before the first one
        // sees Codex. The rows with one agent take their half of this list.
        const QStringList both{u"first Claude 42"_qs, u"second Claude 42"_qs, u"first Codex 63"_qs,
                               u"second Codex 63"_qs};
        QTest::newRow("both agents") << true << true << both;
        QTest::newRow("no Claude limits: Codex alone") << false << true << QStringList{both.mid(2)};
        // A tool without limits gets no stage calls at all, rather than calls with empty limits.
        QTest::newRow("no Codex logs: Claude alone") << true << false << QStringList{both.mid(0, 2)};
        QTest::newRow("neither") << false << false << QStringList{};
    }
    void eachToolsPipelineRunsClaudeFirstThenCodex()
    {
        QFETCH(bool, claudeFile);
        QFETCH(bool, codexLog);
        QFETCH(QStringList, expected);
        const QDateTime now = watchNow();
        if (claudeFile)
            writeClaude({watchReading(Window::fiveHour, 42, now)});
        if (codexLog)
            writeCodex(63, now);
        test::StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        QStringList ran;
        // Stages run in the order they were added, which the expected lists depend on.
        for (const QString& name : {u"first"_qs, u"second"_qs})
            test::usageOf(store).limitWatch().addStage(
                name, [&ran, name, now](ClaudeUsage::Limits limits, QString tool, QDateTime at) -> QCoro::Task<> {
                    // The captures live in the lambda object, not in the coroutine's frame; they
                    // are used here before anything suspends. The five-hour reading can be
                    // dereferenced because both writers above put one in.
                    ran << name + u' ' + tool + u' ' + QString::number(limits.reading(Window::fiveHour)->percent);
                    // A stage has to receive the refresh's own moment. A different one adds an
                    // entry to ran, so the comparison after the refresh fails.
                    if (at != now)
                        ran << u"wrong time"_qs;
                    co_return;
                });

        // ran is filled through a reference, so it may be compared only once the refresh has been
        // awaited.
        fixture.await(test::usageOf(store).refreshClaudeLimits(now, true));

        QCOMPARE(ran, expected);
        // The watch's own stages run ahead of those added.
        QCOMPARE(test::usageOf(store).limitWatch().stageNames().mid(
                     test::usageOf(store).limitWatch().stageNames().size() - 2),
                 (QStringList{u"first"_qs, u"second"_qs}));
        // The two slices fix the first two and the last two names, not the total, so a further
        // stage of the watch's own between them would still pass.
        QCOMPARE(test::usageOf(store).limitWatch().stageNames().mid(0, 2),
                 (QStringList{u"checkLimitResets"_qs, u"recordSamples"_qs}));
    }

    void theSampleTrailKeepsOneSamplePerCapture()
    {
        const QDateTime now = watchNow();
        const Reading first = watchReading(Window::fiveHour, 20, now, 120);
        writeClaude({first});
        test::StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        fixture.await(test::usageOf(store).refreshClaudeLimits(now, false));
        // The clock has moved but the file has not, so the capture time is the one already at the
        // end of the trail and no sample is added.
        fixture.await(test::usageOf(store).refreshClaudeLimits(now.addSecs(60), false)); // the same capture again
        QCOMPARE(test::usageOf(store).limitWatch().trail(first, LimitWatch::claude).size(), size_t(1));

        // Copying first keeps its reset, and with it the trail's key; only percent and capture
        // time change. With another reset hour the new sample would start a trail of its own.
        Reading second = first;
        second.percent = 26;
        second.capturedAt = now.addSecs(90);
        writeClaude({second});
        fixture.await(test::usageOf(store).refreshClaudeLimits(now.addSecs(120), false));
        const std::vector<ClaudeUsage::Sample> expected{{first.capturedAt, 20}, {second.capturedAt, 26}};
        QCOMPARE(test::usageOf(store).limitWatch().trail(second, LimitWatch::claude), expected);
        // The same reading under the other tool's name finds nothing: trails are kept apart by
        // tool.
        QVERIFY(test::usageOf(store).limitWatch().trail(second, LimitWatch::codex).empty());
    }

    void thePaceUsesTheFiveHourTrail()
    {
        const QDateTime now = watchNow();
        test::StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        // With no limits handed in, pace falls back on the tool's readings in the store, and there
        // are none yet.
        QVERIFY(!test::usageOf(store).limitWatch().pace(LimitWatch::claude, std::nullopt, now));
        // 50 % half an hour ago, 60 % now: full in about 120 minutes, then 98 %: in about 1.
        for (const auto& [ago, percent] : {std::pair{1800, 50.0}, std::pair{0, 60.0}}) {
            writeClaude({watchReading(Window::fiveHour, percent, now, ago), watchReading(Window::sevenDay, 50, now)});
            // Both refreshes use the same now; the half hour between the samples comes from their
            // capture times alone.
            fixture.await(test::usageOf(store).refreshClaudeLimits(now, false));
        }
        const auto calm = test::usageOf(store).limitWatch().pace(LimitWatch::claude, std::nullopt, now);
        QVERIFY(calm);
        // 10 % in 30 min leaves 120 minutes for the last 40 %, too far off to brake. The week is
        // 50 % used with 4 of its 7 days gone, about 57 %, so it does not ask for less either.
        QCOMPARE(calm->level, ClaudeUsage::PaceLevel::onTrack);

        // Captured ten minutes after now. From 50 % to 90 % in 40 minutes is 1 % a minute, so the
        // last 10 % take about 10. The last two samples alone would give 3 minutes, shown as 5.
        writeClaude({watchReading(Window::fiveHour, 90, now, -600), watchReading(Window::sevenDay, 50, now)});
        fixture.await(test::usageOf(store).refreshClaudeLimits(now.addSecs(600), false));
        const auto hurried = test::usageOf(store).limitWatch().pace(LimitWatch::claude, std::nullopt, now.addSecs(600));
        QVERIFY(hurried);
        QCOMPARE(hurried->text, u"5-hour window full in about 10 min"_qs);
        // Codex has no readings of its own.
        QVERIFY(!test::usageOf(store).limitWatch().pace(LimitWatch::codex, std::nullopt, now));
        // Limits handed in are judged even though Codex has no trail: a forecast is not needed, as
        // the 90 % five-hour reading is enough for a verdict.
        QVERIFY(
            test::usageOf(store).limitWatch().pace(LimitWatch::codex, test::usageOf(store).state().claudeLimits, now));
    }

    void claudeLimitTight_data()
    {
        QTest::addColumn<double>("percent"); // −1: no limits
        QTest::addColumn<bool>("maintenance");
        QTest::addColumn<QString>("provider");
        QTest::addColumn<bool>("fallback");
        QTest::addColumn<bool>("tight");
        QTest::newRow("90 %") << 90.0 << true << u"claude"_qs << false << true;
        QTest::newRow("89.9 %") << 89.9 << true << u"claude"_qs << false << false;
        // This row and the next two use 95 %, well over the mark, so the one changed setting is
        // what makes the answer false.
        QTest::newRow("maintenance off") << 95.0 << false << u"claude"_qs << false << false;
        QTest::newRow("another provider") << 95.0 << true << u"codex"_qs << false << false;
        QTest::newRow("subscription fallback") << 95.0 << true << u"claude"_qs << true << false;
        QTest::newRow("no readings") << -1.0 << true << u"claude"_qs << false << false;
    }
    void claudeLimitTight()
    {
        QFETCH(double, percent);
        QFETCH(bool, maintenance);
        QFETCH(QString, provider);
        QFETCH(bool, fallback);
        QFETCH(bool, tight);
        test::StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        store.changeConfig([&](WibbeltConfig& config) {
            config.maintenance.enabled = maintenance;
            config.aiProvider = provider;
            config.subscriptionFallback = fallback;
        });
        // At −1 the state is left without limits, which must count as not tight.
        if (percent >= 0)
            test::usageOf(store).set(
                &UsageState::claudeLimits,
                std::optional(ClaudeUsage::Limits{{watchReading(Window::sevenDay, 10, watchNow()),
                                                   watchReading(Window::fiveHour, percent, watchNow())}}));
        QCOMPARE(test::usageOf(store).limitWatch().claudeLimitTight(), tight);
    }
};

TAVRIN_TEST(LimitWatchTest)

#include "LimitWatchTest.moc"
