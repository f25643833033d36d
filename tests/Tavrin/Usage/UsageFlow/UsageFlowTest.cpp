/*
 * Drives the running program through its Claude limits, Codex limits and Claude tokens pages, fed
 * from input files written to disk. Each test starts the program through one shared fixture,
 * selects a page by its key, and waits for labelled nodes or state values instead of reading them
 * at once. The input is written before the start; the token test needs a project path for that, so
 * it prepares first and starts later. After each test the fixture is reset and the files are
 * removed, so the next one begins without them.
 */
#include "Tavrin/AI/ClaudeUsage.h"
#include "tests/Tavrin/Usage/Limits/LimitFiles.h"
#include "tests/Tavrin/Usage/Tokens/TranscriptFixture.h"
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using ClaudeUsage::Window;
using test::BridgeFlowFixture;
using test::RunningApp;

namespace {

// The current time cut to whole seconds, so times derived from it carry no milliseconds.
QDateTime usageFlowNow()
{
    return QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
}

// The week resets in 302400 seconds, which is 84 hours or half a week. At an even rate, 64% in 84
// hours reaches 100% after about 131 of the 168 hours, so the weekly forecast line has a date to
// name.
void recordUsageLimits(double fiveHour, const QDateTime& now)
{
    test::writeFileAt(ClaudeUsage::limitsFilePath(),
                      test::claudeLimitsFile({{Window::fiveHour, fiveHour, now.addSecs(7200), now.addSecs(-60)},
                                              {Window::sevenDay, 64, now.addSecs(302400), now.addSecs(-60)}}));
}

// A node of this role whose label begins with `start`.
test::NodeMatch labelStarting(const QString& role, const QString& start)
{
    // Both strings are captured by value, so the matcher can outlive the arguments. A node may
    // have no label, hence the test before the dereference.
    return [role, start](const UITopologyNode& node) {
        return node.role == role && node.label && node.label->startsWith(start);
    };
}

} // namespace

// The usage pages in the real program, from recorded files: the Claude limits page shows the
// readings, the forecast and the set-up line and reads again on request; the Codex page shows
// its log's readings; the token page counts the transcripts and opens a project from its row.
class UsageFlowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Cleared before the fixture is built, so a value inherited from the calling shell is gone
        // by then; the token test puts its transcript below the test home's .claude/projects.
        qunsetenv("BRUMMHOLT_TRANSCRIPTS_DIR");
        m_flow = std::make_unique<BridgeFlowFixture>();
        // A failure here makes QtTest skip the test functions, so they may use m_flow unchecked.
        QVERIFY(m_flow->ready());
    }
    // Runs after a failed test too. A failed check returns before the test's own app.stop(), so
    // clearing up cannot be left to the end of the tests.
    void cleanup()
    {
        m_flow->reset();
        QFile::remove(ClaudeUsage::limitsFilePath());
        QDir(test::homeDir() + u"/.codex"_qs).removeRecursively();
        QDir(test::homeDir() + u"/.claude"_qs).removeRecursively();
    }

    void limitPagesShowTheRecordedReadings()
    {
        const QDateTime now = usageFlowNow();
        recordUsageLimits(72, now);
        // 41.6 is recorded here and the Codex page is expected to show 42%.
        test::writeCodexLog(test::homeDir(),
                            test::codexLogLine({Window::fiveHour, 18, now.addSecs(4 * 3600), now.addSecs(-300)},
                                               {Window::sevenDay, 41.6, now.addDays(5), now.addSecs(-300)}),
                            now.addSecs(-300));
        QVERIFY2(m_flow->start(QStringList{u"atlas"_qs}), qPrintable(m_flow->error()));
        RunningApp& app = m_flow->app();

        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"mac"_qs}, {u"select"_qs, u"claude:limits"_qs}}).success);
        QVERIFY(app.waitForNode(test::labelled(u"text"_qs, u"Claude Limits"_qs)));
        QVERIFY(app.waitForNode(test::labelled(u"text"_qs, u"5-hour window: 72% used"_qs)));
        QVERIFY(app.waitForNode(test::labelled(u"text"_qs, u"Week: 64% used"_qs)));
        QVERIFY(app.waitForNode(labelStarting(u"text"_qs, u"At this pace the weekly limit is full around "_qs)));
        QVERIFY(app.waitForNode(labelStarting(u"text"_qs, u"f=\"$HOME/"_qs)));
        QVERIFY(app.waitForState(u"claude.outlook"_qs,
                                 test::valueHas(u"At this pace the weekly limit is full around "_qs)));
        // Nothing marks that the page stays where it is: a while for it to go if it would.
        (void)QTest::qWaitFor(
            [&app] { return !test::whyNotOnPage(app, u"mac"_qs, test::valueIs(u"claude:limits"_qs)).isEmpty(); }, 300);
        // whyNotOnPage gives an empty string while the page is the expected one; comparing with
        // QString() therefore prints the reason on failure.
        QCOMPARE(test::whyNotOnPage(app, u"mac"_qs, test::valueIs(u"claude:limits"_qs)), QString());
        QVERIFY(!m_flow->screenshot(u"UsageFlow-claude-limits"_qs).isNull());

        // "Read Again" reads the file the status line keeps.
        recordUsageLimits(81, now);
        // The file now says 81 instead of 72, so the text awaited after the click cannot be
        // matched by what the page showed before.
        const auto readAgain = app.waitForNode(test::labelled(u"button"_qs, u"Read Again"_qs));
        QVERIFY(readAgain);
        QVERIFY(app.click(*readAgain));
        QVERIFY(app.waitForNode(test::labelled(u"text"_qs, u"5-hour window: 81% used"_qs)));

        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"mac"_qs}, {u"select"_qs, u"codex:limits"_qs}}).success);
        QVERIFY(app.waitForNode(test::labelled(u"text"_qs, u"Codex Limits"_qs)));
        QVERIFY(app.waitForNode(test::labelled(u"text"_qs, u"Week: 42% used"_qs)));
        QVERIFY(app.waitForNode(test::labelled(u"text"_qs, u"5-hour window: 18% used"_qs)));
        QCOMPARE(test::whyNotOnPage(app, u"mac"_qs, test::valueIs(u"codex:limits"_qs)), QString());
        QVERIFY(!m_flow->screenshot(u"UsageFlow-codex-limits"_qs).isNull());
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }

    void tokenPageCountsTheTranscripts()
    {
        const QDateTime now = usageFlowNow();
        // The transcript lines are stamped ten minutes before now and must fall on the program's
        // current day. Shortly after midnight they would belong to yesterday, so the program gets
        // a zone chosen for this moment.
        RunningApp& app = m_flow->prepare(
            RunningApp::Options{.repositories = {u"atlas"_qs}, .environment = {{u"TZ"_qs, test::zoneAtNoon(now)}}});
        const QString atlas = app.projectPath(u"atlas"_qs);
        const QString transcript = test::homeDir() + u"/.claude/projects/-atlas/session.jsonl"_qs;
        const QString stamp = now.addSecs(-600).toUTC().toString(Qt::ISODateWithMs); // today, in its zone
        test::appendTo(transcript,
                       test::AssistantLine{u"m1"_qs, stamp, 1200, 300, u"claude-sonnet-4-5"_qs, atlas, 500}.bytes());
        test::appendTo(transcript, test::AssistantLine{u"m2"_qs, stamp, 800, 200, u"claude-opus-4"_qs, atlas}.bytes());
        QVERIFY2(app.start(), qPrintable(app.error()));

        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"mac"_qs}, {u"select"_qs, u"claude:tokens"_qs}}).success);
        QVERIFY(app.waitForNode(test::labelled(u"text"_qs, u"Claude Tokens"_qs)));
        // 1200 + 300 + 500 from the first line and 800 + 200 from the second make 3000.
        const bool counted = app.waitForState(u"claude.tokensToday"_qs, test::valueIs(u"3000"_qs));
        QVERIFY2(counted,
                 qPrintable(app.lastState(u"claude.tokensToday"_qs) + u" " + app.lastState(u"claude.topProject"_qs)));
        QVERIFY(app.waitForNode(test::labelled(u"text"_qs, u"By model"_qs)));
        const auto row = app.waitForNode(test::labelled(u"button"_qs, u"atlas"_qs));
        QVERIFY(row);
        // Nothing marks that the page stays where it is: a while for it to go if it would.
        (void)QTest::qWaitFor(
            [&app] { return !test::whyNotOnPage(app, u"mac"_qs, test::valueIs(u"claude:tokens"_qs)).isEmpty(); }, 300);
        QCOMPARE(test::whyNotOnPage(app, u"mac"_qs, test::valueIs(u"claude:tokens"_qs)), QString());
        QVERIFY(!m_flow->screenshot(u"UsageFlow-claude-tokens"_qs).isNull());

        // The project's row opens the project's page.
        QVERIFY(app.click(*row));
        // A page key such as claude:tokens does not parse as an id and gives a null QUuid, so this
        // waits until the selection has become an id.
        QVERIFY(app.waitForState(u"main.selection"_qs,
                                 [](const QString& value) { return !QUuid::fromString(value).isNull(); }));
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }

private:
    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(UsageFlowTest)

#include "UsageFlowTest.moc"
