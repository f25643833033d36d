/*
 * Runs the single analyses of AnalysisStore (potential, implementation, demand, marketing and
 * setup check) against a fake AI provider and a temporary project. A test usually queues the
 * fake's answer, starts an analysis by project id, lets waitIdle see it through, and then reads
 * the status line, the stored record and the calls the fake received. The answer must be queued
 * before the start, as the analysis runs on its own from there. A failed or unreadable answer has
 * to leave the report unwritten, which is why record and report are tested for presence before
 * their contents.
 */
#include "tests/support/analysis/AnalysisFixture.h"
#include "tests/support/store/StatusLog.h"

#include "Tavrin/Records/Report/ReEntryReport.h"
#include "Tavrin/Store/ProjectCache.h"
#include "Tavrin/Store/StoreHooks.h"
#include "common/Locations.h"
#include "tests/support/FakeTool.h"
#include "tests/support/QtMessagesToLog.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using test::AnalysisFixture;
using test::FakeAIProvider;
using Operation = FakeAIProvider::Operation;

namespace {

// One complete rating in the shape the parser expects, with two of its four groups left empty. The
// test reads the label "Moat" back from the business group.
const QString potentialJson = QStringLiteral(
    R"({"idee":[{"k":"originalitaet","l":"Originality","v":70,"g":"new angle"}],"problem":[],)"
    R"("business":[{"k":"moat","l":"Moat","v":40,"g":"none yet"}],"architektur":[]})");

// The "marktsignale" entry is the model's own claim. The store replaces it with what its search
// found, or drops it, so "invented" must not turn up in a record.
const QString marketingJson = QStringLiteral(
    R"({"positionierung":"For cooks.","kanaele":[{"name":"HN","warum":"devs","erster_schritt":"post"}],)"
    R"("launch_plan":["a","b","c"],"tagline":"Cook less","launch_copy":"Copy.","marktsignale":"invented"})");

// Builds equal values on each call with the same text, so one can be given to the fake and another
// compared with the record.
DemandVerdict verdict(const QString& text)
{
    DemandVerdict demand;
    demand.demandScore = 64;
    demand.audience = QStringLiteral("home cooks");
    demand.verdict = text;
    return demand;
}

ImplementationAudit audit()
{
    ImplementationAudit result;
    result.dimensions = {{QStringLiteral("slop"), QStringLiteral("AI Slop"), 70, QStringLiteral("some")}};
    result.befunde = {QStringLiteral("main.py: no tests")};
    return result;
}

using Starter = void (AnalysisStore::*)(QUuid);

// Maps a row's word to the method that starts that analysis, so one test body can serve the five
// kinds. Words not listed, "setup" among them, end at runSetupCheck.
Starter starterOf(const QString& kind)
{
    if (kind == u"potential")
        return &AnalysisStore::analyzePotential;
    if (kind == u"implementation")
        return &AnalysisStore::analyzeImplementation;
    if (kind == u"demand")
        return &AnalysisStore::validateDemand;
    if (kind == u"marketing")
        return &AnalysisStore::analyzeMarketing;
    return &AnalysisStore::runSetupCheck;
}

// The project folder holds code, and the user agreed to agent runs in it.
void prepareSetupCheck(AnalysisFixture& fixture)
{
    // Both steps are needed for a setup check to reach the agent: a folder without code ends with
    // "no code yet", and without someone to confirm it ends with "not confirmed".
    test::writeFile(fixture.project(0).path + QStringLiteral("/main.py"), "print('hi')\n");
    fixture.analyses().setSetupConfirmation(
        [](ProjectScanner::DiscoveredProject) -> QCoro::Task<bool> { co_return true; });
}

} // namespace

class SingleAnalysesTest final : public QObject {
    Q_OBJECT

    std::optional<test::QtMessagesToLog> m_toLog;

private Q_SLOTS:
    // The optional lets the object live exactly from here to cleanupTestCase, around the tests of
    // this class, instead of as long as the class instance.
    void initTestCase() { m_toLog.emplace(); }
    void cleanupTestCase() { m_toLog.reset(); }

    void potentialAnswersAreReadLeniently_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("stored");
        QTest::newRow("bare") << potentialJson << true;
        QTest::newRow("in prose") << QStringLiteral("Here is my rating: ") + potentialJson
                + QStringLiteral(" Hope it helps.")
                                  << true;
        QTest::newRow("fenced") << QStringLiteral("```json\n") + potentialJson + QStringLiteral("\n```") << true;
        // The first 60 characters stop just after the quote that opens the first "g" text. There
        // is an opening brace but no closing one, so no object can be picked out of the answer.
        QTest::newRow("cut off") << potentialJson.left(60) << false;
        QTest::newRow("prose only") << QStringLiteral("I cannot rate this project.") << false;
    }

    void potentialAnswersAreReadLeniently()
    {
        QFETCH(QString, answer);
        QFETCH(bool, stored);
        AnalysisFixture fixture;
        fixture.fake().answerText(Operation::Complete, answer);
        // Made before the start, so that a warning written during the analysis is inside its
        // range.
        const test::LogSince log;
        fixture.analyses().analyzePotential(fixture.project(0).id);
        // The id is entered during the call itself, before control returns, so the running state
        // can be seen at once. It has to be gone again after success and failure alike.
        QVERIFY(fixture.analyses().state().analyzingPotentialIds.contains(fixture.project(0).id));
        fixture.waitIdle();
        QVERIFY(fixture.analyses().state().analyzingPotentialIds.isEmpty());

        const FakeAIProvider::Call call = fixture.fake().calls().front();
        QCOMPARE(call.model, QStringLiteral("opus"));
        QVERIFY(call.input.startsWith(QStringLiteral("You are Tavrin, an honest but well-meaning startup sparring")));
        QVERIFY(call.input.contains(QStringLiteral("\n\nProject: p00\n")));
        // The beginning, the project line and the end are checked separately, which shows that the
        // prompt arrives whole without repeating its full text here.
        QVERIFY(call.input.endsWith(QStringLiteral("appropriately simple).")));
        const std::optional<WibbeltData> record = fixture.record(0);
        if (stored) {
            QCOMPARE(fixture.store().state().statusLine(), QStringLiteral("✅ Potential analyzed: p00"));
            QCOMPARE(record->report->potential->business.front().label, QStringLiteral("Moat"));
            // The project's row was re-read.
            QVERIFY(fixture.store().state().cachedFolders.front().data->report->potential);
        } else {
            QCOMPARE(fixture.store().state().statusLine(), QStringLiteral("⚠️ p00: potential not readable"));
            // An unreadable answer may leave no record, a record without a report or a report
            // without this part; what must not appear is a half-read rating.
            QVERIFY(!record || !record->report || !record->report->potential);
            QVERIFY(log.lineWith(QStringLiteral("analyzePotential: unparseable result for p00")).contains(u"WARN"));
        }
    }

    void aThrownFailureIsCutOnTheStatusLineAndWholeInTheLog_data()
    {
        QTest::addColumn<QString>("kind");
        // The enum travels through the table as an int and is cast back where the fake is told to
        // fail. It names the provider call that each kind makes; potential and marketing share
        // Complete.
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("logPrefix");
        QTest::newRow("potential") << "potential" << int(Operation::Complete) << "potential ";
        QTest::newRow("implementation") << "implementation" << int(Operation::ImplementationAudit) << "implementation ";
        QTest::newRow("demand") << "demand" << int(Operation::DemandVerdict) << "demand ";
        QTest::newRow("marketing") << "marketing" << int(Operation::Complete) << "marketing ";
        QTest::newRow("setup check") << "setup" << int(Operation::CompleteIn) << "setupCheck ";
    }

    void aThrownFailureIsCutOnTheStatusLineAndWholeInTheLog()
    {
        QFETCH(QString, kind);
        QFETCH(int, operation);
        QFETCH(QString, logPrefix);
        AnalysisFixture fixture;
        // Without this the setup check would stop before it calls the provider, and the prepared
        // failure would not be reached.
        if (kind == u"setup")
            prepareSetupCheck(fixture);
        const QString reason = QStringLiteral("The model service answered 503 Service Unavailable after retries");
        fixture.fake().fail(Operation(operation), std::make_exception_ptr(std::runtime_error(reason.toStdString())));
        const test::LogSince log;
        (fixture.analyses().*starterOf(kind))(fixture.project(0).id);
        fixture.waitIdle();
        // The status line keeps the first 40 characters, "The model service answered 503 Service
        // U", while the log line has the whole reason at level ERROR.
        QCOMPARE(fixture.store().state().statusLine(), QStringLiteral("⚠️ p00: ") + reason.left(40));
        QVERIFY(log.lineWith(logPrefix + QStringLiteral("p00: ") + reason).contains(u"ERROR"));
        const std::optional<WibbeltData> record = fixture.record(0);
        QVERIFY(!record || !record->report);
    }

    void auditAndVerdictAreStoredOrReportedMissing_data()
    {
        QTest::addColumn<bool>("demand");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QString>("status");
        QTest::newRow("audit") << false << true << "✅ Implementation rated: p00";
        QTest::newRow("no audit") << false << false << "⚠️ p00: audit not readable";
        QTest::newRow("verdict as returned") << true << true << "✅ Assessment: p00 — Pursue!";
        // An empty optional is the provider's way of saying that it got no usable answer. It is
        // reported as a warning on the status line, not as a thrown failure.
        QTest::newRow("no verdict") << true << false << "⚠️ p00: no assessment";
    }

    void auditAndVerdictAreStoredOrReportedMissing()
    {
        QFETCH(bool, demand);
        QFETCH(bool, answered);
        QFETCH(QString, status);
        AnalysisFixture fixture;
        if (demand)
            fixture.fake().answerDemandVerdict(answered ? std::optional(verdict(QStringLiteral("Pursue!")))
                                                        : std::nullopt);
        else
            fixture.fake().answerImplementationAudit(answered ? std::optional(audit()) : std::nullopt);
        const QUuid id = fixture.project(0).id;
        demand ? fixture.analyses().validateDemand(id) : fixture.analyses().analyzeImplementation(id);
        fixture.waitIdle();
        QCOMPARE(fixture.store().state().statusLine(), status);
        const std::optional<WibbeltData> record = fixture.record(0);
        if (!answered) {
            QVERIFY(!record || !record->report);
        } else if (demand) {
            // The whole value is compared, so a field lost on the way to the record or back would
            // show.
            QCOMPARE(record->report->demand, std::optional(verdict(QStringLiteral("Pursue!"))));
        } else {
            QCOMPARE(record->report->implementation, std::optional(audit()));
        }
        // These two kinds hand the provider the project's folder, not a prompt text as the
        // potential analysis does.
        QCOMPARE(fixture.fake().calls().front().input, fixture.project(0).path);
        QCOMPARE(fixture.fake().calls().front().model, QStringLiteral("opus"));
    }

    void aSecondStartOfTheSameKindIsIgnored()
    {
        AnalysisFixture fixture;
        const QUuid id = fixture.project(0).id;
        fixture.fake().answerText(Operation::Complete, potentialJson);
        fixture.fake().answerDemandVerdict(verdict(QStringLiteral("park")));
        test::StatusLog status(fixture.store());
        {
            // The gate holds provider calls back, so the first analysis is certain to be still
            // running when the second start comes. Without it the first could finish early and the
            // second would rightly run.
            test::CallGate gate(fixture.fake());
            fixture.analyses().analyzePotential(id);
            QVERIFY(gate.waitHeld(1));
            // Taken once the first call is held, so its own start message is already included and
            // lines added after this come from the ignored starts.
            const QStringList before = status.lines();
            fixture.analyses().analyzePotential(id);
            // An id that belongs to no project is ignored in the same quiet way: no status line
            // and no call.
            fixture.analyses().analyzePotential(QUuid::createUuid());
            QCOMPARE(status.lines(), before);
            fixture.analyses().validateDemand(id); // another kind still starts
            QVERIFY(gate.waitHeld(2));
        }
        // The gate ended with the block above, which lets the held calls go on. Waiting while it
        // still stood would not come to an end.
        fixture.waitIdle();
        QCOMPARE(fixture.fake().calls().size(), size_t(2));
        // Both analyses finish into the same record, so each has to add its part without
        // overwriting the other's.
        QVERIFY(fixture.record(0)->report->potential);
        QVERIFY(fixture.record(0)->report->demand);
    }

    void withoutAProviderTheRowIsStillReRead()
    {
        AnalysisFixture fixture;
        // Taking the provider away makes the analysis stop before a call. It must still run its
        // closing steps: the row is refreshed once and the id leaves the running set.
        fixture.store().setAIProvider(nullptr);
        int refreshed = 0;
        fixture.store().cache().addProjectRefreshHook([&refreshed](const QString&) { ++refreshed; });
        fixture.analyses().analyzeMarketing(fixture.project(0).id);
        fixture.waitIdle();
        QCOMPARE(fixture.store().state().statusLine(), QStringLiteral("⚠️ No AI provider — check Settings"));
        QCOMPARE(refreshed, 1);
        QVERIFY(fixture.analyses().state().marketingIds.isEmpty());
    }

    void marketingStoresTheSignalsItFound()
    {
        AnalysisFixture fixture;
        fixture.fake().answerAnalyze(test::deepReport(70)); // vision "Make re-entry painless."
        // The deep analysis comes first because marketing takes the vision from its stored report.
        // The word "painless" in it becomes the search term, and the fake tool's file is named to
        // match.
        QVERIFY(fixture.awaitBool(fixture.analyses().runDeepAnalyze(fixture.project(0).id, true)));
        test::FakeTool opencli(QStringLiteral("opencli"));
        opencli.write(QStringLiteral("painless.json"), R"([{"title": "Painless migrations", "score": 12}])");
        // The tool is linked into a Node version folder below the test's home, where the analysis
        // is able to find it.
        const QString bin = test::homeDir() + QStringLiteral("/.nvm/versions/node/v20.0.0/bin");
        QDir().mkpath(bin);
        QVERIFY(QFile::link(opencli.executable(), bin + QStringLiteral("/opencli")));
        fixture.fake().answerText(Operation::Complete, marketingJson);
        fixture.analyses().analyzeMarketing(fixture.project(0).id);
        fixture.waitIdle();
        // Removed before the checks, since a failing one would return and leave the tool to other
        // tests. The second half of this test depends on its absence as well.
        QDir(test::homeDir() + QStringLiteral("/.nvm")).removeRecursively();

        QCOMPARE(fixture.store().state().statusLine(), QStringLiteral("✅ Marketing strategy: p00"));
        const MarketingStrategy stored = *fixture.record(0)->report->marketing;
        QCOMPARE(stored.tagline, QStringLiteral("Cook less"));
        // The title from the fake search is in the record, so the found signals took the place of
        // the "invented" ones in the answer.
        QVERIFY(stored.marktsignale && stored.marktsignale->contains(u"Painless migrations"));
        const QString prompt = fixture.fake().calls().back().input;
        QVERIFY(prompt.contains(QStringLiteral("\nVision: Make re-entry painless.\n")));
        QVERIFY(prompt.contains(QStringLiteral("\nReal market signals:\nHacker News search “painless”:")));

        // Without the search tool the model's own signals are dropped.
        fixture.fake().answerText(Operation::Complete, marketingJson);
        fixture.analyses().analyzeMarketing(fixture.project(0).id);
        fixture.waitIdle();
        // The answer is the same as before, yet the field is empty now: the earlier signals are
        // not kept, and the model's own are not taken as a fallback.
        QCOMPARE(fixture.record(0)->report->marketing->marktsignale, std::nullopt);
    }

    void anUnreadableMarketingAnswerIsKeptForTheOwnerOnly()
    {
        AnalysisFixture fixture;
        const QString dump = locations::cacheDir() + QStringLiteral("/wibbelt-marketing-raw.txt");
        const test::LogSince log;
        // Two failures in a row show that the dump is replaced, not extended: the file ends up
        // holding just the second answer.
        for (const QString& answer : {QStringLiteral("first: no json"), QStringLiteral("second: {broken")}) {
            fixture.fake().answerText(Operation::Complete, answer);
            fixture.analyses().analyzeMarketing(fixture.project(0).id);
            fixture.waitIdle();
        }
        QCOMPARE(fixture.store().state().statusLine(), QStringLiteral("⚠️ p00: strategy not readable"));
        QCOMPARE(test::readFile(dump), QByteArray("second: {broken"));
        // Qt reports the current user's rights in the User flags in addition to the Owner ones.
        // They are masked out, so that what remains is read and write for the owner, and a right
        // for group or others fails the comparison.
        QCOMPARE(QFile::permissions(dump) & ~(QFile::ReadUser | QFile::WriteUser),
                 QFile::ReadOwner | QFile::WriteOwner);
        // The answer "second: {broken" has 15 characters and the first one 14, so this line
        // belongs to the second run. The log gives the length and leaves the text to the dump.
        QVERIFY(
            log.lineWith(QStringLiteral("analyzeMarketing: unparseable result for p00 (15 chars)")).contains(u"WARN"));
        QVERIFY(!fixture.record(0) || !fixture.record(0)->report);
    }

    void aFolderWithoutCodeNeedsNoAgent()
    {
        AnalysisFixture fixture;
        int setUps = 0;
        // Counts how often the provider would be set up. The count has to stay at zero, as the
        // check ends before that step when there is nothing to run.
        fixture.store().hooks().setProviderSetup([&setUps]() -> QCoro::Task<> {
            ++setUps;
            co_return;
        });
        fixture.analyses().runSetupCheck(fixture.project(0).id);
        fixture.waitIdle();
        QCOMPARE(fixture.store().state().statusLine(), QStringLiteral("⚪️ Setup check p00: no code yet"));
        // An empty project is a result and not a failure: the status "none" is stored in the
        // report.
        QCOMPARE(fixture.record(0)->report->setupCheck->status, QStringLiteral("none"));
        QCOMPARE(setUps, 0);
        QVERIFY(fixture.fake().calls().empty());
    }

    void anAgentRunsOnlyOnceTheUserAgreedForTheProject()
    {
        AnalysisFixture fixture(2);
        // Both projects get code, so the second one too reaches the question to the user later on.
        for (int index : {0, 1})
            test::writeFile(fixture.project(index).path + QStringLiteral("/main.py"), "print('hi')\n");
        // No one to ask: nothing runs.
        fixture.analyses().runSetupCheck(fixture.project(0).id);
        fixture.waitIdle();
        QCOMPARE(fixture.store().state().statusLine(), QStringLiteral("⏸ Setup check p00: not confirmed"));
        QVERIFY(fixture.fake().calls().empty());

        QStringList asked;
        bool agree = false;
        // The lambda captures agree by reference, so changing the variable later changes the
        // answer without setting a new confirmation.
        fixture.analyses().setSetupConfirmation([&](ProjectScanner::DiscoveredProject project) -> QCoro::Task<bool> {
            asked << project.name;
            co_return agree;
        });
        fixture.analyses().runSetupCheck(fixture.project(0).id);
        fixture.waitIdle();
        QCOMPARE(fixture.store().state().statusLine(), QStringLiteral("⏸ Setup check p00: not confirmed"));
        // A refusal ends the check before the provider is called. It is not remembered either, as
        // the next run asks again.
        QVERIFY(fixture.fake().calls().empty());

        agree = true;
        const QString summary = QStringLiteral("Installed the dependencies and built once; the start printed hello.");
        // Two runs follow and each uses up one answer. The summary holds no quotes or backslashes,
        // so it can be put between the JSON quotes unchanged.
        for (int i = 0; i < 2; ++i)
            fixture.fake().answerText(Operation::CompleteIn,
                                      QStringLiteral(R"({"status":"Green","summary":")") + summary + u"\"}");
        fixture.analyses().runSetupCheck(fixture.project(0).id);
        fixture.waitIdle();
        fixture.analyses().runSetupCheck(fixture.project(0).id); // kept: not asked again
        fixture.waitIdle();
        // The first p00 is the refusal and the second the agreement. The third run asked nobody
        // but still made a call, which is why there are two calls.
        QCOMPARE(asked, (QStringList{QStringLiteral("p00"), QStringLiteral("p00")}));
        QCOMPARE(fixture.fake().calls().size(), size_t(2));
        // The agent is started in the project's folder, and the prompt repeats that folder in the
        // command rule checked next.
        QCOMPARE(fixture.fake().calls().front().folder, fixture.project(0).path);
        QVERIFY(fixture.fake().calls().front().input.contains(QStringLiteral("run EVERY command as `cd ")
                                                              + fixture.project(0).path + QStringLiteral(" && …`")));
        // Capital "Green" is no known status; the line cuts the summary, the record keeps it whole.
        QCOMPARE(fixture.store().state().statusLine(), QStringLiteral("🔴 Setup check p00: ") + summary.left(60));
        QCOMPARE(fixture.record(0)->report->setupCheck->summary, summary);
        QCOMPARE(fixture.record(0)->report->setupCheck->firstBlocker, std::nullopt);

        // Another project asks again.
        fixture.fake().answerText(Operation::CompleteIn, QStringLiteral(R"({"status":"green"})"));
        fixture.analyses().runSetupCheck(fixture.project(1).id);
        fixture.waitIdle();
        QCOMPARE(asked.size(), 3);
        // The agreement for p00 did not carry over, so p01 was asked about. Its answer has a
        // proper status but no summary, and that is enough to make it unreadable.
        QCOMPARE(fixture.store().state().statusLine(), QStringLiteral("⚠️ p01: setup check not readable"));
    }
};

// Adds the class to the test runner; the generated code included below is what makes its slots
// callable by name.
TAVRIN_TEST(SingleAnalysesTest)

#include "SingleAnalysesTest.moc"
