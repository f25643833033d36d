/*
 * Runs the full analysis chain against a scripted provider and checks its order, its progress
 * marks and its closing status. answerChain queues one outcome per step before a chain starts;
 * runFullAnalysis then works through them asynchronously, and waitIdle marks the point where the
 * results may be read. A chain keeps its project's running mark and step text until it ends, and
 * sets a done time if at least one step succeeded.
 */
#include "tests/support/analysis/AnalysisFixture.h"

#include "Tavrin/Records/Report/ReEntryReport.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using test::AnalysisFixture;
using test::FakeAIProvider;
using Operation = FakeAIProvider::Operation;

namespace {

// Answers for the five steps; `failing` names the operation that throws instead.
void answerChain(FakeAIProvider& fake, std::optional<Operation> failing = std::nullopt)
{
    // Queues the exception and returns true when this operation is the one meant to fail, so the
    // caller skips the normal answer. With no failing operation given, the comparison never
    // matches.
    auto fails = [&](Operation operation) {
        if (failing != operation)
            return false;
        fake.fail(operation, std::make_exception_ptr(std::runtime_error("down")));
        return true;
    };
    if (!fails(Operation::Analyze))
        fake.answerAnalyze(test::deepReport(77));
    // Two steps use Complete, so the order of these answers matters: this first one serves step 2,
    // Potential, and the one queued last serves step 5, Marketing.
    fake.answerText(Operation::Complete,
                    QStringLiteral(R"({"idee":[],"problem":[],"business":[{"k":"moat","l":"Moat","v":40,"g":"x"}]})"));
    if (!fails(Operation::ImplementationAudit))
        fake.answerImplementationAudit(ImplementationAudit{});
    DemandVerdict demand;
    demand.verdict = QStringLiteral("pursue");
    fake.answerDemandVerdict(demand);
    fake.answerText(
        Operation::Complete,
        QStringLiteral(R"({"positionierung":"p","kanaele":[],"launch_plan":[],"tagline":"t","launch_copy":"c"})"));
}

} // namespace

class FullAnalysisTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theChainRunsItsFiveStepsInOrder()
    {
        AnalysisFixture fixture;
        AnalysisStore& analyses = fixture.analyses();
        const QUuid id = fixture.project(0).id;
        answerChain(fixture.fake());
        QStringList steps;
        // The signal can come more than once during a step and also when no step is set, so only a
        // non-empty text that differs from the last one is kept.
        QObject::connect(&analyses, &AnalysisStore::runsChanged, &analyses, [&] {
            const QString step = analyses.state().fullAnalysisStep.value(id);
            if (!step.isEmpty() && (steps.isEmpty() || steps.last() != step))
                steps << step;
        });
        analyses.runFullAnalysis(id);
        // Answers are queued for one chain only; the five calls counted below show that this
        // second request started nothing.
        analyses.runFullAnalysis(id); // one chain per project
        QVERIFY(analyses.state().fullAnalysisIds.contains(id));
        fixture.waitIdle();
        QCOMPARE(steps,
                 (QStringList{QStringLiteral("1/5: Deep analysis"), QStringLiteral("2/5: Potential"),
                              QStringLiteral("3/5: Implementation audit"), QStringLiteral("4/5: Worth It?"),
                              QStringLiteral("5/5: Marketing")}));
        QCOMPARE(fixture.store().state().statusLine(), QStringLiteral("✅ Full analysis done: p00"));
        QCOMPARE(fixture.fake().calls().size(), size_t(5));
        QVERIFY(!analyses.state().fullAnalysisStep.contains(id));
        QVERIFY(!analyses.state().fullAnalysisIds.contains(id));
        QVERIFY(analyses.state().fullAnalysisDoneAt.contains(id));
        // Takes a copy of the report, so the checks below do not depend on the stored record.
        const ReEntryReport report = *fixture.record(0)->report;
        QVERIFY(report.roadmap && report.potential && report.implementation && report.demand && report.marketing);
        // The chain's steps leave the starters' own marks alone.
        QVERIFY(analyses.state().analyzingPotentialIds.isEmpty() && analyses.state().marketingIds.isEmpty());

        // A new chain clears the done time until it ends; a failing step is said so at the end.
        answerChain(fixture.fake(), Operation::ImplementationAudit);
        analyses.runFullAnalysis(id);
        QVERIFY(!analyses.state().fullAnalysisDoneAt.contains(id));
        fixture.waitIdle();
        // One failing step does not stop the chain: the other four still run, so the line counts 1
        // of 5 and the done time is set again.
        QCOMPARE(fixture.store().state().statusLine(),
                 QStringLiteral("⚠️ Full analysis done: p00, 1 of 5 steps failed"));
        QVERIFY(analyses.state().fullAnalysisDoneAt.contains(id));
    }

    void aChainWithoutAnySuccessSetsNoDoneTime()
    {
        AnalysisFixture fixture;
        // Without a provider no step can succeed, which gives the failed line instead of a count
        // of failed steps.
        fixture.store().setAIProvider(nullptr);
        fixture.analyses().runFullAnalysis(fixture.project(0).id);
        fixture.waitIdle();
        QCOMPARE(fixture.store().state().statusLine(), QStringLiteral("⚠️ Full analysis failed: p00"));
        QVERIFY(fixture.analyses().state().fullAnalysisDoneAt.isEmpty());
        QVERIFY(fixture.analyses().state().fullAnalysisIds.isEmpty());
        fixture.analyses().runFullAnalysis(QUuid::createUuid()); // unknown: nothing
        QVERIFY(fixture.analyses().idle());
    }
};

TAVRIN_TEST(FullAnalysisTest)

#include "FullAnalysisTest.moc"
