/*
 * Runs six kinds of analysis from start to finish: a scripted tool prints a prepared answer,
 * ClaudeBridge reads it, and AnalysisStore turns it into a status line and a change to the first
 * project's record. Each data row holds the kind, the printed output and the expected status. The
 * test body branches on the kind twice, first to start the analysis and then to check a field that
 * this kind fills. Nothing may be read before waitIdle() returns, since the analyses go on after
 * the starting call.
 */
#include "tests/support/analysis/AnalysisFixture.h"

#include "Tavrin/AI/ClaudeBridge.h"
#include "Tavrin/Records/Report/ReEntryReport.h"
#include "tests/Tavrin/AI/AgentFixtures.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using test::AnalysisFixture;

// Each kind of analysis once through the real Claude Code bridge and the fake `claude` tool:
// what the tool prints reaches the project's record.
class AnalysesThroughClaudeTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void eachKindReachesTheRecord_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("printed");
        QTest::addColumn<QString>("status");
        // This row replays a whole stream from a fixture file instead of a single result line,
        // because the progress lines along the way are checked too.
        QTest::newRow("deep") << "deep" << test::readFile(test::fixturePath("claude/deep-analysis.jsonl"))
                              << "✅ Deep analysis: p00";
        // The JSON sits in a code fence after some chatter, so it must be found inside the text.
        // The marketing row has leading prose without a fence, and the others print bare JSON.
        QTest::newRow("potential") << "potential"
                                   << test::claudeResultLine(
                                          "Sure!\n```json\n{\"idee\":[],\"problem\":[],\"business\":[{\"k\":\"moat\","
                                          "\"l\":\"Moat\",\"v\":55,\"g\":\"thin\"}],\"architektur\":[]}\n```")
                                   << "✅ Potential analyzed: p00";
        QTest::newRow("implementation")
            << "implementation"
            << test::claudeResultLine(
                   R"({"dimensions":[{"k":"slop","l":"AI Slop","v":70,"g":"some"}],"befunde":["main.py: no tests"]})")
            << "✅ Implementation rated: p00";
        // The verdict is repeated in the status line, so "park" has to match in both places.
        QTest::newRow("demand") << "demand"
                                << test::claudeResultLine(
                                       R"({"demand_score":61,"audience":"cooks","riskiest_assumption":"r",)"
                                       R"("cheapest_proof_step":"s","verdict":"park"})")
                                << "✅ Assessment: p00 — park";
        QTest::newRow("marketing") << "marketing"
                                   << test::claudeResultLine(
                                          R"(Strategy: {"positionierung":"p","kanaele":[],"launch_plan":["a"],)"
                                          R"("tagline":"Cook less","launch_copy":"c"})")
                                   << "✅ Marketing strategy: p00";
        // Both parts of the answer show in the status: "yellow" picks the icon and the summary
        // follows the project's name.
        QTest::newRow("setup") << "setup"
                               << test::claudeResultLine(R"({"status":"yellow","summary":"Builds with warnings."})")
                               << "🟡 Setup check p00: Builds with warnings.";
    }

    void eachKindReachesTheRecord()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, printed);
        QFETCH(QString, status);
        // Declared before the fixture and therefore destroyed after it, so the script stays in
        // place for as long as the fixture can start the tool.
        const test::FakeClaudeScript script({{"default.jsonl", printed}});
        AnalysisFixture fixture;
        fixture.store().setAIProvider(std::make_shared<ClaudeBridge>(test::fakeClaude(), false));
        AnalysisStore& analyses = fixture.analyses();
        const QUuid id = fixture.project(0).id;
        QStringList progress;
        // Progress is gone by the end of a run, so each line has to be caught as it appears. The
        // signal can also fire while the line is unchanged or empty; both cases are skipped,
        // leaving each distinct line once, in order.
        QObject::connect(&analyses, &AnalysisStore::runsChanged, &analyses, [&] {
            if (const QString line = analyses.state().acpProgress.value(id);
                !line.isEmpty() && !progress.contains(line))
                progress << line;
        });
        if (kind == u"deep") {
            analyses.deepAnalyze(id, true);
        } else if (kind == u"potential") {
            analyses.analyzePotential(id);
        } else if (kind == u"implementation") {
            analyses.analyzeImplementation(id);
        } else if (kind == u"demand") {
            analyses.validateDemand(id);
        } else if (kind == u"marketing") {
            analyses.analyzeMarketing(id);
        } else {
            test::writeFile(fixture.project(0).path + "/main.py", "print('hi')\n");
            // The confirmation has to be set before the check starts. It agrees at once, so the
            // run does not wait for a user.
            analyses.setSetupConfirmation(
                [](ProjectScanner::DiscoveredProject) -> QCoro::Task<bool> { co_return true; });
            analyses.runSetupCheck(id);
        }
        fixture.waitIdle();
        QCOMPARE(fixture.store().state().statusLine(), status);

        // Each kind, the deep one included, has to leave a report, as it is unwrapped here before
        // the branches.
        const ReEntryReport report = *fixture.record(0)->report;
        const QList<QJsonObject> calls = script.calls();
        // Exactly one start of the tool per analysis: a retry or a follow-up question would raise
        // the count.
        QCOMPARE(calls.size(), 1);
        if (kind == u"deep") {
            QCOMPARE(fixture.record(0)->scoring.overallGemScore, std::optional<qint64>(72));
            QVERIFY(fixture.record(0)->scan->deep);
            // The comparison covers order and completeness, so an additional progress line fails
            // it as well.
            QCOMPARE(progress, (QStringList{"Read: /project/README.md", "Reading the project facts now."}));
            // A finished run must remove its progress entry, not just blank its text.
            QVERIFY(analyses.state().acpProgress.isEmpty());
        } else if (kind == u"potential") {
            // The 55 is the "v" of the printed "moat" entry, so the number came through
            // extraction, parsing and storing unchanged.
            QCOMPARE(report.potential->business.front().value, 55);
        } else if (kind == u"implementation") {
            QCOMPARE(report.implementation->befunde->front(), QStringLiteral("main.py: no tests"));
        } else if (kind == u"demand") {
            QCOMPARE(report.demand->audience, QStringLiteral("cooks"));
        } else if (kind == u"marketing") {
            QCOMPARE(report.marketing->tagline, QStringLiteral("Cook less"));
        } else {
            QCOMPARE(report.setupCheck->status, QStringLiteral("yellow"));
            // The setup check has to run the tool inside the project's own folder.
            QCOMPARE(calls.front().value("cwd").toString(), fixture.project(0).path);
        }
        // The prompt travels over standard input; an empty one would mean that the tool was
        // started without a question.
        QVERIFY(!calls.front().value("stdin").toString().isEmpty());
    }
};

TAVRIN_TEST(AnalysesThroughClaudeTest)

#include "AnalysesThroughClaudeTest.moc"
