/*
 * Covers the batch deep analysis on two levels. Table-driven tests call DeepBatch's static
 * functions on hand-built values to pin down which projects are chosen, what makes a report empty
 * or deep, and how the status lines read. The other tests drive an AnalysisStore through an
 * AnalysisFixture with a scripted provider: answers are queued first, projects are ticked, a
 * status log is attached where the lines matter, and only then does the batch start. Batches run
 * asynchronously, so results are compared after waitIdle, or while a gate holds the calls in a
 * known state.
 */
#include "tests/support/analysis/AnalysisFixture.h"
#include "tests/support/store/ConcurrencyMeter.h"
#include "tests/support/store/StatusLog.h"

#include "Tavrin/Analyses/DeepBatch.h"
#include "Tavrin/Records/Report/ReEntryReport.h"
#include "Tavrin/Store/FolderCache.h"
#include "Tavrin/Store/StoreHooks.h"
#include "Tavrin/Store/WatchFolders.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace std::chrono_literals;
using test::AnalysisFixture;
using test::FakeAIProvider;

namespace {

// Toggles rather than sets, so it selects everything only on a store where nothing is ticked yet;
// call it once per fixture.
void selectAll(WibbeltStore& store)
{
    for (const auto& project : store.state().discoveredProjects)
        store.folders().toggleSelection(project.id);
}

} // namespace

class DeepBatchTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theThresholdStarterChoosesFromTheCache_data()
    {
        // The values streamed in each row must follow the order and types of these columns.
        QTest::addColumn<bool>("hasRecord");
        QTest::addColumn<bool>("retired");
        QTest::addColumn<int>("scoreGem"); // -1: none
        QTest::addColumn<int>("reportGem"); // -1: none
        QTest::addColumn<bool>("deep");
        QTest::addColumn<int>("minGem");
        QTest::addColumn<bool>("taken");
        // The threshold is inclusive: with minGem 60, scores of 70 and 60 are taken and 59 is not.
        QTest::newRow("score above") << true << false << 70 << -1 << false << 60 << true;
        QTest::newRow("score at the threshold") << true << false << 60 << -1 << false << 60 << true;
        QTest::newRow("score below") << true << false << 59 << -1 << false << 60 << false;
        // Being retired outranks the score: 90 is well above 60, yet the project stays out.
        QTest::newRow("retired") << true << true << 90 << -1 << false << 60 << false;
        // A project that already has a deep report is left out whatever its score, even at
        // threshold 0, where a missing score would otherwise be enough.
        QTest::newRow("already deep, any score") << true << false << 90 << -1 << true << 60 << false;
        QTest::newRow("already deep at 0") << true << false << -1 << -1 << true << 0 << false;
        // The report's score is only a fallback. With no score record its 75 passes 60; with a
        // score record of 40 the 75 is ignored, and 40 fails.
        QTest::newRow("report score judges without a score record") << true << false << -1 << 75 << false << 60 << true;
        QTest::newRow("score record before the report's") << true << false << 40 << 75 << false << 60 << false;
        // A missing score behaves like 0: it fails at 60 and passes at 0, whether the record lacks
        // a score or there is no record at all.
        QTest::newRow("no score at 60") << true << false << -1 << -1 << false << 60 << false;
        QTest::newRow("no score at 0") << true << false << -1 << -1 << false << 0 << true;
        QTest::newRow("no record at 60") << false << false << -1 << -1 << false << 60 << false;
        QTest::newRow("no record at 0") << false << false << -1 << -1 << false << 0 << true;
    }

    void theThresholdStarterChoosesFromTheCache()
    {
        QFETCH(bool, hasRecord);
        QFETCH(bool, retired);
        QFETCH(int, scoreGem);
        QFETCH(int, reportGem);
        QFETCH(bool, deep);
        QFETCH(int, minGem);
        QFETCH(bool, taken);
        FolderCache row;
        row.id = QUuid::createUuid();
        row.displayName = QStringLiteral("atlas");
        row.path = QStringLiteral("/dev/atlas");
        // Without this the cache row exists but carries no data, which is a different case from a
        // record that has no score.
        if (hasRecord) {
            WibbeltData data = ProjectScanner::newRecord(row.path);
            if (retired)
                data.retired = true;
            // -1 means the optional stays unset; 0 would be a real score, hence the comparison
            // with >= 0.
            if (scoreGem >= 0)
                data.scoring.overallGemScore = scoreGem;
            // Both settings share one report, so a row can be deep and still have no gem score in
            // its report.
            if (reportGem >= 0 || deep) {
                ReEntryReport report;
                if (reportGem >= 0)
                    report.overallGemScore = reportGem;
                // A single default-constructed thread is enough to make the report deep; its
                // content plays no part.
                if (deep)
                    report.threads = std::vector<OpenThread>(1);
                data.report = report;
            }
            row.data = data;
        }
        // A discovered project without a row, and one before it: the batch follows discovery order.
        const ProjectScanner::DiscoveredProject other{QUuid::createUuid(), QStringLiteral("other"),
                                                      QStringLiteral("/dev/other")};
        // Only `row` may come back. Even at minGem 0 the expected size is 1, so a discovered
        // project without a cache row is left out, while a cache row without a record is taken.
        const std::vector<ProjectScanner::DiscoveredProject> batch = DeepBatch::aboveThreshold(
            {row}, {other, row.discovered()}, minGem);
        // QCOMPARE leaves the test on a mismatch, so front() below is reached only with a batch
        // that has an element.
        QCOMPARE(batch.size(), size_t(taken ? 1 : 0));
        if (taken)
            QCOMPARE(batch.front(), row.discovered());
    }

    void reportsCountByTheirFields_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<bool>("deepFields");
        QTest::newRow("nothing") << "" << true << false;
        QTest::newRow("gem score") << "score" << false << false;
        QTest::newRow("vision") << "vision" << false << false;
        QTest::newRow("dimensions") << "dimensions" << false << false;
        // A set but empty list separates the two questions: the report is no longer empty because
        // the roadmap is present, yet it is not deep because the roadmap has no items. The next
        // row adds one item and becomes deep.
        QTest::newRow("empty roadmap") << "empty roadmap" << false << false;
        QTest::newRow("roadmap") << "roadmap" << false << true;
        QTest::newRow("threads") << "threads" << false << true;
        QTest::newRow("architecture") << "architecture" << false << true;
        // Recency does not count as content: a report with nothing but a recency of 5 is still
        // treated as empty.
        QTest::newRow("recency alone") << "recency" << true << false;
    }

    void reportsCountByTheirFields()
    {
        QFETCH(QString, field);
        QFETCH(bool, empty);
        QFETCH(bool, deepFields);
        ReEntryReport report;
        if (field == u"score")
            report.overallGemScore = 10;
        else if (field == u"vision")
            report.vision = QStringLiteral("v");
        else if (field == u"dimensions")
            report.dimensions = std::vector<DimensionScore>{};
        else if (field == u"empty roadmap")
            report.roadmap = std::vector<RoadmapItem>{};
        else if (field == u"roadmap")
            report.roadmap = std::vector<RoadmapItem>(1);
        else if (field == u"threads")
            report.threads = std::vector<OpenThread>(1);
        else if (field == u"architecture")
            report.architecture = std::vector<ArchLayer>(1);
        else if (field == u"recency")
            report.recency = 5;
        // The two answers are not opposites. A report with only a gem score is neither empty nor
        // deep, so both are checked for each row.
        QCOMPARE(DeepBatch::isEmptyReport(report), empty);
        QCOMPARE(DeepBatch::hasDeepFields(report), deepFields);
    }

    void theStatusLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The arguments are the number chosen, the number to analyse and whether the run is
        // forced. With nothing to analyse the line reports everything as up to date, even for a
        // forced run.
        QTest::newRow("nothing stale") << DeepBatch::startText(4, 0, false) << "✅ All 4 deep analyses up to date";
        QTest::newRow("forced, none") << DeepBatch::startText(0, 0, true) << "✅ All 0 deep analyses up to date";
        QTest::newRow("all stale") << DeepBatch::startText(4, 4, false) << "🔬 Deep analysis: 4 projects…";
        QTest::newRow("forced") << DeepBatch::startText(5, 5, true) << "🔬 Deep analysis: 5 projects…";
        // The up-to-date part is the difference: 5 chosen with 3 stale gives 2/5. It appears only
        // when some, but not all, are stale.
        QTest::newRow("some stale") << DeepBatch::startText(5, 3, false) << "🔬 2/5 up to date · 3 deep analyses…";
        // The arguments are the total, the failures and those already running elsewhere. One
        // failure is enough to turn the closing line into a warning.
        QTest::newRow("all done") << DeepBatch::endText(3, 0, 0) << "✅ Deep analysis done: 3 projects";
        QTest::newRow("some failed") << DeepBatch::endText(5, 2, 0) << "⚠️ Deep analysis done, 2 of 5 failed";
        QTest::newRow("all failed") << DeepBatch::endText(5, 5, 0) << "⚠️ Deep analysis done, 5 of 5 failed";
        // The third number is not part of the total: 2 analysed here and 1 skipped come from a
        // selection of 3.
        QTest::newRow("one running elsewhere")
            << DeepBatch::endText(2, 0, 1) << "✅ Deep analysis done: 2 projects · 1 already running";
    }

    void theStatusLines()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    void anUnforcedSelectionAnalysesTheStaleOnes()
    {
        AnalysisFixture fixture(5);
        AnalysisStore& analyses = fixture.analyses();
        // Giving projects 1 and 3 a deep report beforehand leaves 0, 2 and 4 stale, which is where
        // the 2/5 and the 3 in the first status line come from.
        for (int index : {1, 3}) {
            fixture.fake().answerAnalyze(test::deepReport(70));
            QVERIFY(fixture.awaitBool(analyses.runDeepAnalyze(fixture.project(index).id, true)));
        }
        // One answer for each stale project; the two that are up to date must not use any.
        for (int i = 0; i < 3; ++i)
            fixture.fake().answerAnalyze(test::deepReport(50));
        selectAll(fixture.store());
        // Attached after the single runs, so that the exact list compared below holds only the
        // batch's lines.
        test::StatusLog status(fixture.store());
        analyses.deepAnalyzeSelected(false);
        fixture.waitIdle();
        QCOMPARE(
            status.lines(),
            (QStringList{QStringLiteral("🔬 2/5 up to date · 3 deep analyses…"), QStringLiteral("🔬 Deep analysis: 1/3"),
                         QStringLiteral("🔬 Deep analysis: 2/3"), QStringLiteral("🔬 Deep analysis: 3/3"),
                         QStringLiteral("✅ Deep analysis done: 3 projects")}));
        // Two single runs plus three in the batch; a higher count would mean that an up-to-date
        // project was analysed again.
        QCOMPARE(fixture.fake().calls().size(), size_t(5));
        for (int index = 0; index < 5; ++index)
            QVERIFY(fixture.record(index)->scan->deep);
    }

    void aForcedSelectionRunsThreeAtOnce()
    {
        AnalysisFixture fixture(5);
        for (int i = 0; i < 5; ++i)
            fixture.fake().answerAnalyze(test::deepReport(60 + i));
        // The analyses are held until three run at once, so that the lanes overlap however long
        // their git steps take, then half a second longer, within which a fourth would show.
        auto meter = test::ConcurrencyMeter::expecting(fixture.fakePointer(), 3, 500ms);
        // The meter sits in front of the fixture's fake, so the answers queued above still serve.
        // It must be in place before the batch starts, or calls would bypass the count.
        fixture.store().setAIProvider(meter);
        selectAll(fixture.store());
        test::StatusLog status(fixture.store());
        fixture.analyses().deepAnalyzeSelected(true);
        fixture.waitIdle();
        QCOMPARE(meter->mostAtOnce(), 3);
        QStringList firstThree;
        for (int index = 0; index < 3; ++index)
            firstThree << fixture.project(index).path;
        // The first three start first (their git steps may finish in any order).
        QStringList started = meter->analysed().mid(0, 3);
        // firstThree is built in index order and not sorted, so this comparison relies on the
        // fixture's paths ascending with the index.
        started.sort();
        QCOMPARE(started, firstThree);
        QCOMPARE(meter->analysed().size(), 5);
        QCOMPARE(status.lines().first(), QStringLiteral("🔬 Deep analysis: 5 projects…"));
        QCOMPARE(status.lines().last(), QStringLiteral("✅ Deep analysis done: 5 projects"));
    }

    void failedRunsAreCountedNotAnnouncedAsDone()
    {
        AnalysisFixture fixture(5);
        // Five outcomes for five projects: a deep report, an exception, a report with only a
        // score, and two more deep reports. The score-only report has no deep fields and so counts
        // as failed, which together with the exception gives 2 of 5.
        fixture.fake().answerAnalyze(test::deepReport(60));
        fixture.fake().fail(FakeAIProvider::Operation::Analyze, std::make_exception_ptr(std::runtime_error("down")));
        fixture.fake().answerAnalyze(test::scoreOnlyReport(30));
        fixture.fake().answerAnalyze(test::deepReport(61));
        fixture.fake().answerAnalyze(test::deepReport(62));
        QStringList tracked;
        // Installed before the batch starts, so that no error can go past it.
        fixture.store().hooks().setErrorTracker([&tracked](const QString& text) { tracked << text; });
        selectAll(fixture.store());
        fixture.analyses().deepAnalyzeSelected(true);
        fixture.waitIdle();
        QCOMPARE(fixture.store().state().statusLine(), QStringLiteral("⚠️ Deep analysis done, 2 of 5 failed"));
        // The run that threw is told to the error tracker too; the incomplete one is no error.
        QCOMPARE(tracked.size(), 1);
        // Only the two ends are compared: the fixed prefix and the exception's text. Several
        // analyses run at once, so which project meets the throwing answer is not fixed.
        QVERIFY2(tracked.front().startsWith(QStringLiteral("deep scan "))
                     && tracked.front().endsWith(QStringLiteral(": down")),
                 qPrintable(tracked.front()));
    }

    void aProjectAnalysedElsewhereIsSkippedAndKeepsItsMark()
    {
        AnalysisFixture fixture(3);
        AnalysisStore& analyses = fixture.analyses();
        for (int i = 0; i < 3; ++i)
            fixture.fake().answerAnalyze(test::deepReport(70));
        const QUuid alone = fixture.project(1).id;
        test::StatusLog status(fixture.store());
        {
            // Holds the provider's calls for the length of this block. The block has to end before
            // waitIdle, which cannot finish while calls are held.
            test::CallGate gate(fixture.fake());
            analyses.deepAnalyze(alone, true);
            // Makes sure the single run is really in progress before the batch starts; otherwise
            // the batch might take the project itself.
            QVERIFY(gate.waitHeld(1));
            selectAll(fixture.store());
            analyses.deepAnalyzeSelected(true);
            // Three held calls are the single run and the batch's two other projects; the skipped
            // project adds none.
            QVERIFY(gate.waitHeld(3));
            // The batch's turn of the running project ended at once; the single run's mark stays.
            QVERIFY(status.lines().contains(QStringLiteral("🔬 Deep analysis: 1/3")));
            QCOMPARE(analyses.state().deepAnalyzingIds.size(), 3);
        }
        fixture.waitIdle();
        // Three calls rather than four: the project chosen by both starters was analysed once.
        QCOMPARE(fixture.fake().calls().size(), size_t(3));
        QVERIFY(status.lines().contains(QStringLiteral("✅ Deep analysis done: 2 projects · 1 already running")));
        QVERIFY(analyses.state().deepAnalyzingIds.isEmpty());
        QVERIFY(fixture.record(1)->scan->deep);
    }

    void startersThatFindNothingToDo()
    {
        AnalysisFixture fixture(2);
        AnalysisStore& analyses = fixture.analyses();
        test::StatusLog status(fixture.store());
        analyses.deepAnalyzeSelected(true); // nothing ticked
        fixture.store().set(&StoreState::isScanning, true);
        // Threshold 0 lets unscored projects through, so here it is the running scan, not the
        // choice of projects, that prevents a start.
        analyses.deepAnalyzeAboveThreshold(0, false); // a portfolio scan runs
        fixture.waitIdle();
        QVERIFY(status.lines().isEmpty());
        fixture.store().set(&StoreState::isScanning, false);
        // A missing score fails at 60, so the choice is empty. Unlike the two refused starts
        // above, this one does write a line.
        analyses.deepAnalyzeAboveThreshold(60, false); // no project has a score
        // Compared without waitIdle, so the line has to be set before the starter returns.
        QCOMPARE(status.lines(),
                 QStringList{QStringLiteral("✅ All projects above gem 60 already have a deep analysis")});
        QVERIFY(fixture.fake().calls().empty());
    }

    void aBatchWithoutAProvider()
    {
        AnalysisFixture fixture(2);
        fixture.store().setAIProvider(nullptr);
        // Threshold 0 with force leaves the missing provider as the reason why nothing is
        // analysed.
        fixture.analyses().deepAnalyzeAboveThreshold(0, true);
        fixture.waitIdle();
        QCOMPARE(fixture.store().state().statusLine(), QStringLiteral("⚠️ No AI provider — check Settings"));
        // The aborted batch must not leave a record behind.
        QVERIFY(!fixture.record(0));
    }
};

TAVRIN_TEST(DeepBatchTest)

#include "DeepBatchTest.moc"
