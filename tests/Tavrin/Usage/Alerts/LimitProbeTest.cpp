/*
 * Tests how Claude Code is asked for its usage limits: first the run itself, then the decision to
 * start one. The run is tried on a fake claude, and the checks read back its calls, the limits
 * file and the log. The decision is tried on a LimitProbe that gets a counting lambda in place of
 * the run and the time as an argument; a last case joins both through the store's own probe. The
 * limits file, environment, tool path and bundle identifier belong to the whole process, so they
 * are put back after use.
 */
#include "Tavrin/Usage/LimitProbe.h"
#include "Tavrin/AI/ClaudeCodeCLI.h"
#include "Tavrin/AI/ClaudeLimitProbe.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Locations.h"
#include "tests/Tavrin/Usage/Limits/LimitFiles.h"
#include "tests/Tavrin/Usage/UsageOf.h"
#include "tests/support/CapturedMessages.h"
#include "tests/support/FakeTool.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

#include <atomic>

using namespace tavrin;
using ClaudeUsage::Reading;
using ClaudeUsage::Window;

namespace {

// Whole seconds only, since a reset time passes through the event line as seconds since the epoch.
// With milliseconds left in, the value read back would differ from the one it is compared with.
QDateTime probeNow()
{
    return QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
}

// One rate-limit line as Claude Code prints it: `share` of the five-hour window used.
QByteArray probeEventLine(double share, const QDateTime& resetsAt)
{
    return "{\"type\":\"rate_limit_event\",\"rate_limit_info\":{\"rateLimitType\":\"five_hour\",\"utilization\":"
        + QByteArray::number(share) + ",\"resetsAt\":" + QByteArray::number(resetsAt.toSecsSinceEpoch()) + "}}\n";
}

// The fake claude alone on the tool search path.
void provideFakeClaude()
{
    const QString folder = test::homeDir() + u"/probe-tools"_qs;
    QDir().mkpath(folder);
    // QFile::link does not replace an existing name, so a link from an earlier test has to go
    // first.
    QFile::remove(folder + u"/claude"_qs);
    QVERIFY(QFile::link(test::fixturePath(u"bin/claude/claude"_qs), folder + u"/claude"_qs));
    qputenv("TAVRIN_TOOL_PATH", folder.toUtf8());
}

// A value that is no array gives an empty list, and an item that is no string an empty text, so a
// malformed call record shows up as a failed comparison.
QStringList texts(const QJsonValue& value)
{
    QStringList list;
    for (const QJsonValue& item : value.toArray())
        list << item.toString();
    return list;
}

// Runs the probe as the release application would: allowed, unless a test says otherwise.
class ReleaseIdentity final {
public:
    // The old identifier is taken in the initializer, before the body replaces it. The destructor
    // puts it back on every way out of a test, a failed check included, so the object has to live
    // as long as probes are to be allowed.
    ReleaseIdentity() : m_before(locations::bundleIdentifier())
    {
        locations::setBundleIdentifier(locations::releaseBundleIdentifier());
    }
    ~ReleaseIdentity() { locations::setBundleIdentifier(m_before); }
    Q_DISABLE_COPY_MOVE(ReleaseIdentity)

private:
    // Empty when no identifier was set before; that state is restored as well.
    std::optional<QString> m_before;
};

} // namespace

// The probe run itself, on the fake claude.
class ClaudeLimitProbeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this after each test and each data row, failed ones too. Otherwise a recorded
    // limits file would spoil a later check that none exists, and the fake claude would still be
    // found.
    void cleanup()
    {
        QFile::remove(ClaudeUsage::limitsFilePath());
        for (const char* name : {"ANTHROPIC_API_KEY", "ANTHROPIC_BASE_URL", "MY_ANTHROPIC_NOTE"})
            qunsetenv(name);
        test::hideTools();
    }

    // Only the release identifier together with an absent bridge variable allows a probe. A null
    // bridge stands for the absent variable; the last two rows set it, and being set is enough to
    // refuse.
    void onlyTheReleaseApplicationOutsideTheBridgeProbes_data()
    {
        QTest::addColumn<QString>("bundle");
        QTest::addColumn<QString>("bridge");
        QTest::addColumn<bool>("allowed");
        const QString release = locations::releaseBundleIdentifier();
        QTest::newRow("release") << release << QString() << true;
        QTest::newRow("development build") << locations::developmentBundleIdentifier() << QString() << false;
        QTest::newRow("no identifier") << QString() << QString() << false;
        QTest::newRow("under the bridge") << release << u"1"_qs << false;
        QTest::newRow("bridge variable set but empty") << release << u""_qs << false;
    }
    void onlyTheReleaseApplicationOutsideTheBridgeProbes()
    {
        QFETCH(QString, bundle);
        QFETCH(QString, bridge);
        QFETCH(bool, allowed);
        // A made environment instead of the process's own, so that a bridge variable around the
        // test run cannot decide a row.
        QProcessEnvironment environment;
        environment.insert(u"PATH"_qs, u"/usr/bin"_qs);
        if (!bridge.isNull())
            environment.insert(u"WIBBELT_BRIDGE"_qs, bridge);
        // The table writes a missing identifier as an empty text; allowedFor takes it as nullopt.
        const std::optional<QString> identifier = bundle.isEmpty() ? std::nullopt : std::optional(bundle);
        QCOMPARE(ClaudeLimitProbe::allowedFor(identifier, environment), allowed);
    }

    void aProbeRecordsItsLimitLinesWithoutApiKeys()
    {
        provideFakeClaude();
        test::FakeTool claude(u"claude"_qs);
        const QDateTime resetsAt = probeNow().addSecs(7200);
        // The limit line stands between an opening and a closing message, so the run has to pick
        // it out of the stream.
        claude.write(u"default.jsonl"_qs,
                     "{\"type\":\"system\",\"subtype\":\"init\"}\n" + probeEventLine(0.42, resetsAt)
                         + "{\"type\":\"result\",\"subtype\":\"success\",\"result\":\"ok\"}\n");
        // The first two names begin with ANTHROPIC_ and must not reach claude. The third only
        // contains the word and must get through, so a filter that matched anywhere in the name
        // would fail here.
        qputenv("ANTHROPIC_API_KEY", "sk-test");
        qputenv("ANTHROPIC_BASE_URL", "https://example.invalid");
        qputenv("MY_ANTHROPIC_NOTE", "stays");
        test::CapturedMessages log;

        // Returns after claude has ended: its calls and the limits file are read straight
        // afterwards, without waiting.
        ClaudeLimitProbe::run();

        const QList<QJsonValue> calls = claude.calls();
        QCOMPARE(calls.size(), 1);
        const QJsonObject call = calls.first().toObject();
        // The whole command line is compared, order and number of arguments included, so a change
        // to the probe's options has to be made here too.
        QCOMPARE(texts(call.value(u"args"_qs)),
                 (QStringList{u"-p"_qs, u"--output-format"_qs, u"stream-json"_qs, u"--verbose"_qs, u"--model"_qs,
                              u"haiku"_qs, u"--tools"_qs, QString(), u"--setting-sources"_qs, QString(),
                              u"--strict-mcp-config"_qs, u"--mcp-config"_qs, u"{\"mcpServers\":{}}"_qs,
                              u"--system-prompt"_qs, u"Reply with ok."_qs, u"--max-turns"_qs, u"1"_qs,
                              u"--no-session-persistence"_qs}));
        QCOMPARE(call.value(u"stdin"_qs).toString(), u"ok"_qs);
        // Both paths are made canonical, since a symbolic link in either would make the same
        // folder compare as different.
        QCOMPARE(QFileInfo(call.value(u"cwd"_qs).toString()).canonicalFilePath(),
                 QFileInfo(ClaudeCodeCLI::workFolder()).canonicalFilePath());
        QCOMPARE(texts(call.value(u"anthropicAnywhere"_qs)), QStringList{u"MY_ANTHROPIC_NOTE"_qs});

        const std::optional<ClaudeUsage::Limits> limits = ClaudeUsage::readLimits(probeNow());
        QVERIFY(limits && limits->reading(Window::fiveHour));
        // The printed share of 0.42 is kept as a percentage, 42.
        QCOMPARE(limits->reading(Window::fiveHour)->percent, 42.0);
        QCOMPARE(limits->reading(Window::fiveHour)->resetsAt, resetsAt);
        QVERIFY(log.atInfoOrAbove(u"Claude limits: probe ok"_qs));
    }

    void aFailedProbeLeavesTheFileAndSaysSo()
    {
        provideFakeClaude();
        test::FakeTool claude(u"claude"_qs);
        claude.write(u"1.exit"_qs, "3");
        // The output holds an error result and no limit line, so there is no reading to record,
        // and the limits file must not even be created.
        claude.write(u"1.jsonl"_qs, "{\"type\":\"result\",\"subtype\":\"error\"}\n");
        test::CapturedMessages log;

        ClaudeLimitProbe::run();

        QCOMPARE(claude.calls().size(), 1);
        QVERIFY(log.atInfoOrAbove(u"Claude limits: probe failed"_qs));
        QVERIFY(!QFile::exists(ClaudeUsage::limitsFilePath()));
    }

    void withoutClaudeNothingRunsAndNothingIsLogged()
    {
        // cleanup() hides the tools as well, but only after a test; this call makes the case hold
        // when it runs first or alone.
        test::hideTools();
        test::CapturedMessages log;
        ClaudeLimitProbe::run();
        QVERIFY(!log.atDebug(u"Claude limits: probe"_qs));
        QVERIFY(!log.atInfoOrAbove(u"Claude limits: probe"_qs));
    }
};

// When the store probes: stale readings, running sessions, one probe at a time.
class LimitProbeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        QFile::remove(ClaudeUsage::limitsFilePath());
        // Left set, the variable would refuse the probe in later tests, whatever their readings.
        qunsetenv("WIBBELT_BRIDGE");
    }

    // The bound is 900 seconds and is itself stale: 900 probes, 840 does not. An unknown age and
    // missing limits count as stale too. Even a day-old reading starts nothing when no session
    // runs or the bridge variable is set.
    void probesOnlyStaleReadingsWhileSessionsRun_data()
    {
        QTest::addColumn<bool>("sessions");
        QTest::addColumn<int>("readingAge"); // seconds; -1: no capture time, -2: no limits
        QTest::addColumn<bool>("bridge");
        QTest::addColumn<bool>("probed");
        QTest::newRow("stale readings with a session") << true << 900 << false << true;
        QTest::newRow("readings fourteen minutes old") << true << 840 << false << false;
        QTest::newRow("readings without a capture time") << true << -1 << false << true;
        QTest::newRow("no limits at all") << true << -2 << false << true;
        QTest::newRow("no session running, however old") << false << 86400 << false << false;
        QTest::newRow("under the automation bridge") << true << 86400 << true << false;
    }
    void probesOnlyStaleReadingsWhileSessionsRun()
    {
        QFETCH(bool, sessions);
        QFETCH(int, readingAge);
        QFETCH(bool, bridge);
        QFETCH(bool, probed);
        // Settles the identifier, so that only the row's values decide.
        const ReleaseIdentity release;
        if (bridge)
            qputenv("WIBBELT_BRIDGE", "1");
        const QDateTime now = probeNow();
        // Declared before the probe, so that it outlives the lambda that refers to it.
        std::atomic<int> runs = 0;
        const QDateTime resetsAt = now.addSecs(3600);
        test::StoreFixture fixture;
        // The lambda stands in for the claude run. It records a share of 0.5, so a probe shows as
        // 50 percent in the store, where the seeded reading has 10.
        LimitProbe probe(test::usageOf(fixture.store()), [&runs, resetsAt](std::stop_token) {
            ++runs;
            ClaudeUsage::record(QString::fromUtf8(probeEventLine(0.5, resetsAt)), QDateTime::currentDateTimeUtc());
        });
        probe.setSessionsRunning([sessions] { return sessions; });
        // The reading goes straight into the store's state, not into the limits file. For -1 the
        // distant past serves as the capture time, which is far beyond the 900 seconds.
        if (readingAge != -2) {
            const QDateTime captured = readingAge == -1 ? ClaudeUsage::distantPast() : now.addSecs(-readingAge);
            test::usageOf(fixture.store())
                .set(&UsageState::claudeLimits,
                     std::optional(ClaudeUsage::Limits{{{Window::fiveHour, 10, resetsAt, captured}}}));
        }

        fixture.await(probe.probeClaudeLimitsIfStale(now));

        QCOMPARE(runs.load(), probed ? 1 : 0);
        QCOMPARE(probe.probedAt().has_value(), probed);
        // After a probe the store holds what it wrote.
        const auto& limits = test::usageOf(fixture.store()).state().claudeLimits;
        const double percent = limits && limits->reading(Window::fiveHour) ? limits->reading(Window::fiveHour)->percent
                                                                           : -1;
        // 50 is the probe's own record, 10 the seeded reading left alone, and -1 stands for no
        // reading.
        QCOMPARE(percent, probed ? 50.0 : (readingAge == -2 ? -1.0 : 10.0));
    }

    // With nothing written the readings stay missing and so stale, which leaves the time since the
    // last probe as the one thing that can stop a call. At 600 seconds it does; at exactly 900 the
    // next probe runs.
    void aProbeHoldsOffTheNextForFifteenMinutesWhateverItsOutcome()
    {
        const ReleaseIdentity release;
        const QDateTime now = probeNow();
        std::atomic<int> runs = 0;
        test::StoreFixture fixture;
        LimitProbe probe(test::usageOf(fixture.store()),
                         [&runs](std::stop_token) { ++runs; }); // writes nothing: a failure
        probe.setSessionsRunning([] { return true; });

        fixture.await(probe.probeClaudeLimitsIfStale(now));
        fixture.await(probe.probeClaudeLimitsIfStale(now.addSecs(600)));
        QCOMPARE(runs.load(), 1);
        fixture.await(probe.probeClaudeLimitsIfStale(now.addSecs(900)));
        QCOMPARE(runs.load(), 2);
    }

    void aSecondCallWaitsForTheRunningProbe()
    {
        const ReleaseIdentity release;
        const QDateTime now = probeNow();
        std::atomic<int> runs = 0;
        std::atomic<bool> letGo = false;
        test::StoreFixture fixture;
        // Keeps the probe running until letGo is set; the stop token gives the loop a second way
        // out if that never happens.
        LimitProbe probe(test::usageOf(fixture.store()), [&runs, &letGo](std::stop_token stop) {
            ++runs;
            while (!letGo && !stop.stop_requested())
                QThread::msleep(5);
        });
        probe.setSessionsRunning([] { return true; });

        bool firstDone = false;
        bool secondDone = false;
        // The coroutines reach their captures through the lambda objects, so first and second are
        // named locals declared before the tasks. A temporary lambda would be gone when its
        // coroutine resumes.
        auto first = [&]() -> QCoro::Task<> {
            co_await probe.probeClaudeLimitsIfStale(now);
            firstDone = true;
        };
        auto second = [&]() -> QCoro::Task<> {
            co_await probe.probeClaudeLimitsIfStale(now);
            secondDone = true;
        };
        QCoro::Task<> firstTask = first();
        // The second call has to meet a running probe, so it is made only after this is seen.
        QTRY_VERIFY(probe.running());
        QCoro::Task<> secondTask = second();
        // The second call tells of no wait it does not do: a while for it to end if it would.
        QVERIFY(!QTest::qWaitFor([&secondDone] { return secondDone; }, 100)); // waits while the probe runs
        letGo = true;
        // The coroutines need the event loop to finish, and QTRY_VERIFY keeps it turning. A count
        // of 1 then shows that the second call waited without a run of its own.
        QTRY_VERIFY(firstDone && secondDone);
        QCOMPARE(runs.load(), 1);
        QVERIFY(!probe.running());
    }

    // Here the store's own LimitProbe does the real run on the fake claude, and the result has to
    // reach the state without another refresh.
    void aLimitRefreshStartsTheProbeWithoutWaitingForIt()
    {
        const ReleaseIdentity release;
        provideFakeClaude();
        test::FakeTool claude(u"claude"_qs);
        claude.write(u"default.jsonl"_qs, probeEventLine(0.42, probeNow().addSecs(7200)));
        // Holds the fake back, so that the probe is still running when the refresh has returned.
        claude.write(u"default.sleep"_qs, "1");
        test::StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        test::usageOf(store).limitProbe().setSessionsRunning([] { return true; });

        // No limits file: the readings are stale.
        fixture.await(test::usageOf(store).refreshClaudeLimits(probeNow(), true));
        QVERIFY(test::usageOf(store).limitProbe().running());
        QVERIFY(!test::usageOf(store).state().claudeLimits);

        // A process has to start, sleep and end before the limits arrive, hence the longer time
        // allowed.
        QTRY_VERIFY_WITH_TIMEOUT(test::usageOf(store).state().claudeLimits.has_value(), 15000);
        QVERIFY(!test::usageOf(store).limitProbe().running());
        QVERIFY(test::usageOf(store).state().claudeLimits->reading(Window::fiveHour));
        QCOMPARE(test::usageOf(store).state().claudeLimits->reading(Window::fiveHour)->percent, 42.0);
        QCOMPARE(claude.calls().size(), 1);
        // This class's cleanup() leaves the tool path alone, so the fake is hidden here.
        test::hideTools();
    }
};

TAVRIN_TEST(ClaudeLimitProbeTest)
TAVRIN_TEST(LimitProbeTest)
#include "LimitProbeTest.moc"
