/*
 * Drives deep analyses of a project against a fake AI provider and checks what each run leaves
 * behind. A run asks the provider, writes the answer and its stage stamps to the project's record,
 * and reports on the status line and in the log. The stamps decide whether an unforced run asks
 * again, so many tests run twice and count the provider's calls. Failures must leave stored
 * results alone and clear the running marks. The last test covers the choice of model and names by
 * configuration.
 */
#include "tests/support/analysis/AnalysisFixture.h"
#include "tests/support/store/StatusLog.h"

#include "Tavrin/Records/Report/ReEntryReport.h"
#include "Tavrin/Store/StoreHooks.h"
#include "tests/support/GitRepo.h"
#include "tests/support/QtMessagesToLog.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using test::AnalysisFixture;
using test::FakeAIProvider;

class DeepAnalysisTest final : public QObject {
    Q_OBJECT

    std::optional<test::QtMessagesToLog> m_toLog;

private Q_SLOTS:
    // Created here and reset in cleanupTestCase, so it spans all test functions but not the
    // construction of the test object.
    void initTestCase() { m_toLog.emplace(); }
    void cleanupTestCase() { m_toLog.reset(); }

    void aForcedRunStoresTheAnalysisAndAnUnforcedRerunIsUpToDate()
    {
        AnalysisFixture fixture;
        AnalysisStore& analyses = fixture.analyses();
        const QUuid id = fixture.project(0).id;
        fixture.fake().answerAnalyze(test::deepReport(81));
        const test::LogSince log;
        // Collects the status lines as they pass; the store's state holds the latest one, so the
        // progress line could not be checked after the run.
        test::StatusLog status(fixture.store());
        {
            // Holds the provider's call while the gate exists, so the running state can be
            // examined. The block must end before waitIdle(), which would otherwise wait for a run
            // that cannot finish.
            test::CallGate gate(fixture.fake());
            analyses.deepAnalyze(id, true);
            // Waits until the run has reached the provider; before that, the mark checked next
            // might not be set yet.
            QVERIFY(gate.waitHeld(1));
            QVERIFY(analyses.state().deepAnalyzingIds.contains(id));
            analyses.deepAnalyze(id, true); // already running: ignored
        }
        fixture.waitIdle();

        // Two requests, one call: the second was dropped, not queued behind the first.
        QCOMPARE(fixture.fake().calls().size(), size_t(1));
        const FakeAIProvider::Call call = fixture.fake().calls().front();
        QVERIFY(call.deep);
        QCOMPARE(call.model, QStringLiteral("opus"));
        const std::optional<WibbeltData> record = fixture.record(0);
        QVERIFY(record && record->git.isRepo);
        QCOMPARE(record->scoring.overallGemScore, std::optional<qint64>(81));
        QCOMPARE(record->scoring.aiNote, std::optional<QString>(QStringLiteral("note 81")));
        QVERIFY(record->report && record->report->roadmap);
        // A complete deep answer stamps both stages, so the fast one counts as done too.
        QVERIFY(record->scan && record->scan->fast && record->scan->deep);
        QVERIFY(status.lines().contains(QStringLiteral("🔬 Deep analysis: p00...")));
        QCOMPARE(fixture.store().state().statusLine(), QStringLiteral("✅ Deep analysis: p00"));
        QVERIFY(log.text().contains(QStringLiteral("✅ deep p00: score=81 deepFields=true")));
        QVERIFY(analyses.state().deepAnalyzingIds.isEmpty());
        QCOMPARE(fixture.store().state().cachedFolders.front().tier(), Tier::Deep);

        // Nothing changed since: no provider set-up, no AI call.
        int setUps = 0;
        // Counts how often a run gets as far as preparing the provider: 0 after the unforced run
        // below, 1 after the forced one.
        fixture.store().hooks().setProviderSetup([&setUps]() -> QCoro::Task<> {
            ++setUps;
            co_return;
        });
        analyses.deepAnalyze(id, false);
        fixture.waitIdle();
        QCOMPARE(fixture.store().state().statusLine(), QStringLiteral("✅ p00: deep analysis is up to date"));
        QCOMPARE(setUps, 0);
        QCOMPARE(fixture.fake().calls().size(), size_t(1));

        // Forced, it runs again.
        fixture.fake().answerAnalyze(test::deepReport(60));
        analyses.deepAnalyze(id, true);
        fixture.waitIdle();
        QCOMPARE(setUps, 1);
        QCOMPARE(fixture.record(0)->scoring.overallGemScore, std::optional<qint64>(60));
    }

    void aReportWithoutDeepFieldsStaysStale()
    {
        AnalysisFixture fixture;
        const QUuid id = fixture.project(0).id;
        // This answer has a score but no deep fields. The score is kept and the fast stage
        // stamped, while the deep stage stays open.
        fixture.fake().answerAnalyze(test::scoreOnlyReport(44));
        const test::LogSince log;
        fixture.analyses().deepAnalyze(id, true);
        fixture.waitIdle();
        const std::optional<WibbeltData> record = fixture.record(0);
        QCOMPARE(record->scoring.overallGemScore, std::optional<qint64>(44));
        QVERIFY(record->report);
        QVERIFY(record->scan->fast);
        QVERIFY(!record->scan->deep);
        QCOMPARE(fixture.store().state().statusLine(),
                 QStringLiteral("⚠️ p00: deep analysis incomplete — try again"));
        // An incomplete answer is a warning in the log; a failed run, tested further down, is an
        // error.
        QVERIFY(log.lineWith(QStringLiteral("deep p00: score=44 deepFields=false")).contains(QStringLiteral("WARN")));

        // Unforced, it runs again: the deep stage has no stamp.
        fixture.fake().answerAnalyze(test::deepReport(45));
        fixture.analyses().deepAnalyze(id, false);
        fixture.waitIdle();
        QCOMPARE(fixture.fake().calls().size(), size_t(2));
        QVERIFY(fixture.record(0)->scan->deep);
    }

    // A commit made while the provider answers was not in what it read: the analysis is stamped
    // with the folder as its input saw it, so an unforced run asks again.
    void aCommitWhileTheProviderAnswersLeavesTheAnalysisStale()
    {
        AnalysisFixture fixture;
        const ProjectScanner::DiscoveredProject project = fixture.project(0);
        fixture.fake().answerAnalyze(test::deepReport(70));
        // Runs inside the provider's call, after the input was collected and before the answer
        // returns. The path is copied into the lambda, so it does not depend on `project`.
        fixture.fake().setBeforeAnswer([path = project.path](const FakeAIProvider::Call&) {
            test::GitRepo::existing(path).commit(QStringLiteral("late.txt"), "late", QStringLiteral("late"));
        });
        fixture.analyses().deepAnalyze(project.id, true);
        fixture.waitIdle();
        // Taken out before the second run, which would otherwise try to commit again during its
        // own call.
        fixture.fake().setBeforeAnswer({});
        // The stamp is there, so the second call below comes from the changed folder and not from
        // a missing stamp.
        QVERIFY(fixture.record(0)->scan->deep);

        fixture.fake().answerAnalyze(test::deepReport(71));
        fixture.analyses().deepAnalyze(project.id, false);
        fixture.waitIdle();
        QCOMPARE(fixture.fake().calls().size(), size_t(2));
        QCOMPARE(fixture.record(0)->scoring.overallGemScore, std::optional<qint64>(71));
    }

    // A deep answer that rates none or only some of the six maturity dimensions is a failure
    // that names what it lacks: kept, but not stamped deep, so the next run asks again.
    void aReportWithoutTheMaturityDimensionsIsAFailure_data()
    {
        QTest::addColumn<QStringList>("rated");
        QTest::addColumn<QString>("status");
        // A text of its own for no dimension at all; when some were rated, the message lists the
        // missing ones.
        QTest::newRow("none") << QStringList()
                              << u"⚠️ p00: the deep analysis measured none of the six maturity dimensions, so no "
                                 "mission can be planned — run it again"_qs;
        QTest::newRow("four of six")
            << QStringList{u"funktion"_qs, u"code"_qs, u"doku"_qs, u"design"_qs}
            << u"⚠️ p00: the deep analysis left out maturity dimensions (tests, release) — "
               "run it again"_qs;
    }
    void aReportWithoutTheMaturityDimensionsIsAFailure()
    {
        QFETCH(QStringList, rated);
        AnalysisFixture fixture;
        const QUuid id = fixture.project(0).id;
        ReEntryReport answer = test::deepReport(70);
        std::vector<DimensionScore> kept;
        for (const QString& key : rated)
            kept.push_back({key, key, 50, u"gap"_qs});
        // "None" is passed as a missing list, not as an empty one.
        answer.dimensions = rated.isEmpty() ? std::nullopt : std::optional(kept);
        fixture.fake().answerAnalyze(answer);
        fixture.analyses().deepAnalyze(id, true);
        fixture.waitIdle();
        QTEST(fixture.store().state().statusLine(), "status");
        // The state itself must be marked as a failure, besides the wording of the line.
        QVERIFY(fixture.store().state().status.isFailure());
        const std::optional<WibbeltData> record = fixture.record(0);
        // The rest of the answer is still stored, roadmap included; the missing deep stamp alone
        // makes the next run ask again.
        QVERIFY(record->report && record->report->roadmap);
        QVERIFY(!record->scan->deep);
    }

    void aFailedRunKeepsWhatWasStored_data()
    {
        QTest::addColumn<bool>("throws");
        QTest::addColumn<QString>("logLine");
        QTest::newRow("empty report") << false
                                      << QStringLiteral(
                                             "deep p00: empty report from provider — existing analysis kept");
        QTest::newRow("provider error") << true << QStringLiteral("deep p00: model offline: quota reached");
    }

    void aFailedRunKeepsWhatWasStored()
    {
        QFETCH(bool, throws);
        QFETCH(QString, logLine);
        AnalysisFixture fixture;
        const QUuid id = fixture.project(0).id;
        fixture.fake().answerAnalyze(test::deepReport(70));
        // A successful run comes first, so that there is a report, a score and a stamp that the
        // failing run could damage.
        QVERIFY(fixture.awaitBool(fixture.analyses().runDeepAnalyze(id, true)));
        const std::optional<WibbeltData> before = fixture.record(0);

        // Two ways to fail: the provider throws, or it answers with a report that has nothing in
        // it. Both must end in the same state and status line; the log line differs.
        if (throws)
            fixture.fake().fail(FakeAIProvider::Operation::Analyze,
                                std::make_exception_ptr(std::runtime_error("model offline: quota reached")));
        else
            fixture.fake().answerAnalyze(ReEntryReport{});
        const test::LogSince log;
        // The run reports failure through its result; the exception does not reach the caller.
        QVERIFY(!fixture.awaitBool(fixture.analyses().runDeepAnalyze(id, true)));
        const std::optional<WibbeltData> after = fixture.record(0);
        QCOMPARE(after->report, before->report);
        QCOMPARE(after->scoring, before->scoring);
        // The old stamp stays as it was, neither renewed nor removed: it still belongs to the
        // report that was kept.
        QCOMPARE(after->scan->deep, before->scan->deep);
        QVERIFY(after->git.isRepo);
        QVERIFY(log.lineWith(logLine).contains(QStringLiteral("ERROR")));
        QCOMPARE(fixture.store().state().statusLine(),
                 QStringLiteral("⚠️ p00: deep analysis incomplete — try again"));
        // The mark must go on failure as well, since a project marked as running has further
        // requests ignored.
        QVERIFY(fixture.analyses().state().deepAnalyzingIds.isEmpty());
        QVERIFY(fixture.analyses().state().acpProgress.isEmpty());
    }

    void aFailureBeforeAnyReportKeepsTheGitFacts()
    {
        AnalysisFixture fixture;
        fixture.fake().fail(FakeAIProvider::Operation::Analyze, std::make_exception_ptr(std::runtime_error("down")));
        QVERIFY(!fixture.awaitBool(fixture.analyses().runDeepAnalyze(fixture.project(0).id, true)));
        const std::optional<WibbeltData> record = fixture.record(0);
        // The record is created even though the provider failed: the git facts do not come from
        // it. Report and score stay unset instead of getting placeholder values.
        QVERIFY(record && record->git.isRepo);
        QVERIFY(!record->report);
        QVERIFY(!record->scoring.overallGemScore);
    }

    void withoutAProviderNothingIsMarkedOrWritten()
    {
        AnalysisFixture fixture;
        fixture.store().setAIProvider(nullptr);
        bool everMarked = false;
        // Listens during the run, as a mark set and cleared again would not show afterwards. Once
        // true, the flag stays true.
        QObject::connect(&fixture.analyses(), &AnalysisStore::runsChanged, &fixture.analyses(),
                         [&] { everMarked = everMarked || !fixture.analyses().state().deepAnalyzingIds.isEmpty(); });
        fixture.analyses().deepAnalyze(fixture.project(0).id, true);
        fixture.waitIdle();
        QCOMPARE(fixture.store().state().statusLine(), QStringLiteral("⚠️ No AI provider — check Settings"));
        QVERIFY(!everMarked);
        // No record at all, unlike a provider that fails during the call, where the git facts are
        // written.
        QVERIFY(!fixture.record(0));
    }

    void anUnknownProjectIsIgnoredSilently()
    {
        AnalysisFixture fixture;
        test::StatusLog status(fixture.store());
        // A fresh id that matches no project. The request ends without a status line and without a
        // call to the provider.
        fixture.analyses().deepAnalyze(QUuid::createUuid(), true);
        fixture.waitIdle();
        QVERIFY(status.lines().isEmpty());
        QVERIFY(fixture.fake().calls().empty());
    }

    void theModelFollowsTheConfiguredProvider_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("deepModel");
        QTest::addColumn<QString>("fastModel");
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("agent"); // on the button that starts the agent
        QTest::newRow("claude") << "claude"
                                << "opus"
                                << "sonnet"
                                << "claude"
                                << "Claude"
                                << "Claude";
        // Codex gets the same two model names as Claude; the tool and the displayed names differ.
        QTest::newRow("codex") << "codex"
                               << "opus"
                               << "sonnet"
                               << "codex"
                               << "Codex"
                               << "Codex";
        // One configured model serves both deep and fast runs. The agent is still Claude, so the
        // provider's display name and the agent's name differ here.
        QTest::newRow("openai") << "openai"
                                << "gpt-x"
                                << "gpt-x"
                                << "claude"
                                << "your AI endpoint"
                                << "Claude";
        QTest::newRow("jcode") << "jcode"
                               << "jc-1"
                               << "jc-1"
                               << "jcode"
                               << "jcode"
                               << "jcode";
        QTest::newRow("jcode-acp") << "jcode-acp"
                                   << "jc-1"
                                   << "jc-1"
                                   << "jcode"
                                   << "jcode"
                                   << "jcode";
        // The capital C matters: "Claude" is not recognised as "claude". Model and provider name
        // then follow jcode, while the tool and the agent fall back to Claude.
        QTest::newRow("unknown") << "Claude"
                                 << "jc-1"
                                 << "jc-1"
                                 << "claude"
                                 << "jcode"
                                 << "Claude";
    }

    void theModelFollowsTheConfiguredProvider()
    {
        QFETCH(QString, provider);
        QFETCH(QString, deepModel);
        QFETCH(QString, fastModel);
        QFETCH(QString, tool);
        QFETCH(QString, display);
        QFETCH(QString, agent);
        test::StoreFixture fixture;
        AnalysisStore& analyses = fixture.store().attach<AnalysisStore>();
        // Both configured models are set in each row, so a model taken from the wrong setting
        // shows up as the wrong name.
        fixture.store().changeConfig([&](WibbeltConfig& config) {
            config.aiProvider = provider;
            config.openAIModel = QStringLiteral("gpt-x");
            config.jcodeModel = QStringLiteral("jc-1");
        });
        QCOMPARE(analyses.modelFor(true), deepModel);
        QCOMPARE(analyses.modelFor(false), fastModel);
        QCOMPARE(analyses.providerToolName(), tool);
        QCOMPARE(analyses.providerDisplayName(), display);
        QCOMPARE(analyses.agentDisplayName(), agent);
    }
};

TAVRIN_TEST(DeepAnalysisTest)

#include "DeepAnalysisTest.moc"
