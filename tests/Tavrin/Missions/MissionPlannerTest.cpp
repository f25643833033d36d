/*
 * Calls the MissionPlanner functions directly, as conversions between values and text, with no
 * agent or provider involved. Plans made by the helpers below go through buildMission, sample
 * replies go through JSONRepair::decode or parseVerdict, and the prompt builders are compared with
 * expected wording. Much of that wording is matched character for character, so a changed prompt
 * needs the same change here. Each test builds its own input, so their order does not matter.
 */
#include "Tavrin/Missions/MissionPlanner.h"
#include "Tavrin/AI/JSONRepair.h"
#include "Tavrin/AI/ProjectContext.h"
#include "Tavrin/Records/Report/ReEntryReport.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using MissionPlanner::PlanRaw;

namespace {

// The criterion is padded with blanks on purpose: the mission must show it as "it works". Gate and
// verify are absent by default, which is not the same as empty: an absent verify gives Agent, an
// empty one gives User.
PlanRaw::Step rawStep(const QString& title, const QString& instruction = QStringLiteral("do it"),
                      std::optional<QString> gate = {}, std::optional<QString> verify = {})
{
    return {title, instruction, QStringLiteral("  it works "), std::move(gate), std::move(verify)};
}

// Goal and dimension key are padded so that trimming shows in the results. planOf(0) has a good
// goal but no steps; several cases start from it and put in their own.
PlanRaw planOf(int usableSteps)
{
    PlanRaw plan{QStringLiteral(" Ship 1.0 "), QStringLiteral(" release "), {}};
    for (int n = 1; n <= usableSteps; ++n)
        plan.steps.push_back(rawStep(QStringLiteral("Step %1").arg(n)));
    return plan;
}

QStringList titles(const Mission& mission)
{
    QStringList out;
    for (const MissionStep& step : mission.steps)
        out << step.title;
    return out;
}

// Blank lines stay in the list as empty strings, so positions counted with mid() include them.
QStringList linesOf(const QString& text)
{
    return text.split(u'\n');
}

} // namespace

// The planner's texts and readings: a plan answer into a mission, the work orders, and the
// agent's verdict read from the end of its reply.
class MissionPlannerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aPlanKeepsItsFirstEightUsableSteps_data()
    {
        QTest::addColumn<PlanRaw>("plan");
        QTest::addColumn<QStringList>("expected"); // empty: no mission
        // Steps 9 and 10 are cut off; a plan that is too long is shortened, not refused.
        QTest::newRow("ten usable steps") << planOf(10) << QStringList{"Step 1", "Step 2", "Step 3", "Step 4",
                                                                       "Step 5", "Step 6", "Step 7", "Step 8"};
        QTest::newRow("one usable step") << planOf(1) << QStringList{"Step 1"};
        // The three steps are usable, so the missing mission can only come from the goal, which is
        // blank once trimmed.
        PlanRaw blankGoal = planOf(3);
        blankGoal.goal = " \n ";
        QTest::newRow("a blank goal") << blankGoal << QStringList{};
        QTest::newRow("no steps") << planOf(0) << QStringList{};
        PlanRaw gaps = planOf(0);
        // The second step has a blank title and the third a blank instruction. Both are dropped
        // without spoiling the plan, and " Last " comes out trimmed, leaving First and Last in
        // their order.
        gaps.steps = {rawStep(QStringLiteral("First")), rawStep(QStringLiteral("  "), QStringLiteral("full")),
                      rawStep(QStringLiteral("No order"), QStringLiteral(" ")), rawStep(QStringLiteral(" Last "))};
        QTest::newRow("untitled and empty orders dropped") << gaps << QStringList{"First", "Last"};
        PlanRaw unusable = planOf(0);
        // The list is not empty here, but its one step is dropped, which must end like a plan with
        // no steps: no mission, not a mission without steps.
        unusable.steps = {rawStep(QStringLiteral(""))};
        QTest::newRow("no usable step") << unusable << QStringList{};
    }
    void aPlanKeepsItsFirstEightUsableSteps()
    {
        QFETCH(PlanRaw, plan);
        QFETCH(QStringList, expected);
        const auto mission = MissionPlanner::buildMission(plan, QDateTime::currentDateTimeUtc());
        // The expected titles serve as the flag too: an empty list means that buildMission must
        // return nothing.
        QCOMPARE(mission.has_value(), !expected.isEmpty());
        // Rows without a mission are finished here; the checks below dereference the optional.
        if (!mission)
            return;
        QCOMPARE(titles(*mission), expected);
        QCOMPARE(mission->goal, QStringLiteral("Ship 1.0"));
        QCOMPARE(mission->state, Mission::State::Planned);
        QCOMPARE(mission->turnsUsed, 0);
        // A new mission has not been changed since it was made, so both times must be equal; two
        // separate clock readings could differ.
        QCOMPARE(mission->createdAt, mission->updatedAt);
        QVERIFY(!mission->id.isNull());
        // Nothing has run yet, so each step is pending and without evidence, and has an id that is
        // not the mission's.
        for (const MissionStep& step : mission->steps) {
            QCOMPARE(step.status, MissionStep::Status::Pending);
            QCOMPARE(step.doneWhen, QStringLiteral("it works"));
            QVERIFY(!step.evidence);
            QVERIFY(!step.id.isNull() && step.id != mission->id);
        }
    }

    void gateAndVerifyWordsMapToTheirKinds_data()
    {
        QTest::addColumn<std::optional<QString>>("gate");
        QTest::addColumn<std::optional<QString>>("verify");
        QTest::addColumn<MissionStep::Gate>("expectedGate");
        QTest::addColumn<MissionStep::Verify>("expectedVerify");
        using G = MissionStep::Gate;
        using V = MissionStep::Verify;
        const std::optional<QString> none;
        // With neither word given the step runs without a gate and the agent verifies it.
        QTest::newRow("absent") << none << none << G::Auto << V::Agent;
        QTest::newRow("Approval, User") << std::optional<QString>("Approval") << std::optional<QString>("User")
                                        << G::Approval << V::User;
        QTest::newRow("manual, human") << std::optional<QString>("manual") << std::optional<QString>("human")
                                       << G::Approval << V::User;
        // "yes" is not a gate name, yet it leads to Approval, so such a word stops for a decision
        // instead of running on. The empty verify is a given value and leads to User, unlike the
        // absent one in the first row.
        QTest::newRow("yes, empty") << std::optional<QString>("yes") << std::optional<QString>("") << G::Approval
                                    << V::User;
        // Case and surrounding blanks do not count: " AUTO " is read as auto and " Agent" as
        // agent.
        QTest::newRow(" AUTO , Agent") << std::optional<QString>(" AUTO ") << std::optional<QString>(" Agent")
                                       << G::Auto << V::Agent;
    }
    void gateAndVerifyWordsMapToTheirKinds()
    {
        QFETCH(std::optional<QString>, gate);
        QFETCH(std::optional<QString>, verify);
        PlanRaw plan = planOf(0);
        // Title and instruction are filled in, so the step is kept and steps.front() exists
        // whatever the two words are.
        plan.steps = {rawStep(QStringLiteral("One"), QStringLiteral("do"), gate, verify)};
        const auto mission = MissionPlanner::buildMission(plan, QDateTime::currentDateTimeUtc());
        QVERIFY(mission);
        // QTEST takes the expected value from the named column of the current row, so the string
        // must match the name given to addColumn.
        QTEST(mission->steps.front().gate, "expectedGate");
        QTEST(mission->steps.front().verify, "expectedVerify");
    }

    void theDimensionKeyIsTrimmedAndKeptWhenGiven()
    {
        PlanRaw plan = planOf(1);
        // The key has three outcomes: " release " becomes release, blanks become an empty key that
        // is still present, and an absent key stays absent. The result is dereferenced unchecked
        // because planOf(1) has a goal and a usable step.
        QCOMPARE(MissionPlanner::buildMission(plan, QDateTime::currentDateTimeUtc())->dimensionKey,
                 std::optional<QString>("release"));
        plan.dimensionKey = QStringLiteral("  ");
        QCOMPARE(MissionPlanner::buildMission(plan, QDateTime::currentDateTimeUtc())->dimensionKey,
                 std::optional<QString>(""));
        plan.dimensionKey.reset();
        QVERIFY(!MissionPlanner::buildMission(plan, QDateTime::currentDateTimeUtc())->dimensionKey);
    }

    void thePlanAnswerIsReadFromAModelsReply()
    {
        // The reply puts three things in the way of the plan: a sentence before it, a code fence
        // around it and the field "extra", which the plan does not have. None of them may stop the
        // decoding.
        const QString reply = QStringLiteral(
            "Here is the plan:\n```json\n{\"goal\":\"Release\",\"extra\":1,\"steps\":[{\"title\":\"Tag\","
            "\"instruction\":\"git tag v1\",\"done_when\":\"tag exists\",\"gate\":\"approval\"}]}\n```");
        const auto plan = JSONRepair::decode<PlanRaw>(reply);
        QVERIFY(plan);
        QCOMPARE(plan->goal, QStringLiteral("Release"));
        // dimension_key and verify are missing from the reply and must come back absent, not as
        // empty strings, since buildMission treats the two differently.
        QVERIFY(!plan->dimensionKey);
        QCOMPARE(plan->steps.size(), std::size_t(1));
        QCOMPARE(plan->steps.front().gate, std::optional<QString>("approval"));
        QVERIFY(!plan->steps.front().verify);
        // A step without its criterion makes the answer unreadable.
        const auto withoutCriterion = JSONRepair::decode<PlanRaw>(
            QStringLiteral("{\"goal\":\"Release\",\"steps\":[{\"title\":\"Tag\",\"instruction\":\"x\"}]}"));
        QVERIFY(!withoutCriterion.has_value());
    }

    void theVerdictIsTheLastObjectWithAKnownStatus_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<bool>("green");
        QTest::addColumn<QString>("evidence");
        // The status is matched without regard to case, and a missing evidence field is filled
        // with "done", so a readable verdict has a text to show.
        QTest::newRow("Done without evidence") << "Finished.\n{\"status\":\"Done\"}" << true << true << "done";
        // Evidence of blanks alone counts as none: the verdict stays readable and gets a stand-by
        // text instead of a blank reason.
        QTest::newRow("blocked, blank evidence")
            << "{\"status\":\"blocked\",\"evidence\":\"  \"}" << true << false << "blocked — no reason given";
        QTest::newRow("success with evidence") << "{\"status\":\" SUCCESS \",\"evidence\":\" make test: 12 passed \"}"
                                               << true << true << "make test: 12 passed";
        QTest::newRow("error") << "{\"status\":\"error\",\"evidence\":\"no compiler\"}" << true << false
                               << "no compiler";
        // An object with an unknown status is no verdict at all, which differs from a verdict that
        // is not green: has_value() is false.
        QTest::newRow("unknown word") << "{\"status\":\"partial\"}" << false << false << "";
        QTest::newRow("no object") << "I could not finish." << false << false << "";
        // Both objects have a known status, and the first would make the step green. The last one
        // counts, so the quoted example is passed over and the result is blocked with "cargo build
        // fails".
        QTest::newRow("a quoted verdict before the real one")
            << "The README shows {\"status\":\"ok\"} as an example.\nI could not build it.\n"
               "{\"status\":\"blocked\",\"evidence\":\"cargo build fails\"}"
            << true << false << "cargo build fails";
        // Being last is not enough: "note" is no known status, so the object before it gives the
        // verdict, green with "tests pass".
        QTest::newRow("an unknown object after the verdict")
            << "{\"status\":\"done\",\"evidence\":\"tests pass\"}\n{\"status\":\"note\"}" << true << true
            << "tests pass";
        QTest::newRow("in a fence") << "```json\n{\"status\":\"green\",\"evidence\":\"ok\"}\n```" << true << true
                                    << "ok";
    }
    void theVerdictIsTheLastObjectWithAKnownStatus()
    {
        QFETCH(QString, reply);
        QFETCH(bool, readable);
        const auto verdict = MissionPlanner::parseVerdict(reply);
        QCOMPARE(verdict.has_value(), readable);
        // For unreadable replies the green and evidence columns only fill the row; they are not
        // compared.
        if (!verdict)
            return;
        QTEST(verdict->green, "green");
        QTEST(verdict->evidence, "evidence");
    }

    void theStepPromptIsTheWorkOrderOfOneStep()
    {
        MissionStep step;
        step.title = QStringLiteral("Write the changelog");
        step.instruction = QStringLiteral("Add CHANGELOG.md for 1.0");
        step.doneWhen = QStringLiteral("CHANGELOG.md lists 1.0");
        // The step index counts from zero and the prompt from one: index 2 of 5 must read STEP
        // 3/5.
        QCOMPARE(MissionPlanner::stepPrompt(step, 2, 5),
                 QStringLiteral("STEP 3/5: Write the changelog\n\nWork order: Add CHANGELOG.md for 1.0\nDone when: "
                                "CHANGELOG.md lists 1.0\n\nWork ONLY on this step. End your reply with the verdict "
                                "JSON ({\"status\":\"done\",\"evidence\":\"…\"} or "
                                "{\"status\":\"blocked\",\"evidence\":\"…\"})."));
    }

    void aPlanPromptWithoutAnalysesSaysSo()
    {
        // Report and goal are absent and the context and last argument are empty, so the prompt
        // has no facts to list and must say that in words.
        const QString prompt = MissionPlanner::planPrompt(QStringLiteral("Kiosk"), std::nullopt, ProjectContext{},
                                                          std::nullopt, {});
        const QStringList lines = linesOf(prompt);
        QCOMPARE(lines.first(),
                 QStringLiteral("You are Tavrin, a mission planner. Create a FINALIZATION MISSION for "
                                "the project \"Kiosk\": a concrete plan that really gets the "
                                "recommended action done."));
        QCOMPARE(lines.mid(1, 3), (QStringList{"", "Facts from the analyses so far:", "(no analyses available)"}));
        QVERIFY(lines.contains(QStringLiteral("- 4–8 steps. Each step is INDIVIDUALLY and objectively verifiable — "
                                              "\"done_when\" is the criterion.")));
        // The answer form is the end of the prompt when the last argument is empty. Its names,
        // such as done_when, are the ones a reply has to use to be decoded, so form and decoding
        // must change together.
        QCOMPARE(lines.last(),
                 QStringLiteral("{\"goal\":\"<1 line>\",\"dimension_key\":\"<key>\",\"steps\":[{\"title\":"
                                "\"<short>\",\"instruction\":\"<work order>\",\"done_when\":\"<criterion>\",\"gate\":"
                                "\"auto|approval\",\"verify\":\"agent|user\"}]}"));
    }

    void thePlanPromptListsTheFactsOfTheReportAndTheGoal()
    {
        ReEntryReport report;
        report.reEntryAction = QStringLiteral("Publish 1.0");
        report.reEntryWhy = QString(); // empty: left out
        report.reEntryEffort = QStringLiteral("2 hours");
        // Two scores, so that a choice has to be made: Release with 20 is below Code with 80, and
        // only Release may appear as the weakest dimension.
        report.dimensions = std::vector<DimensionScore>{{"release", "Release", 20, "no tag yet"},
                                                        {"code", "Code", 80, "fine"}};
        report.setupCheck = SetupCheck{QStringLiteral("green"), QStringLiteral("builds"), {}, {}};
        // The audit has to be set before the next line reaches into it through the arrow.
        report.implementation = ImplementationAudit{};
        report.implementation->befunde = std::vector<QString>{"no tests", "stale README"};
        Goal goal;
        goal.text = QStringLiteral("Ship the kiosk");
        goal.due = QDateTime(QDate(2027, 3, 1), QTime(0, 0));
        const QString prompt = MissionPlanner::planPrompt(QStringLiteral("Kiosk"), report, ProjectContext{}, goal,
                                                          QStringLiteral("Small commits."));
        // The date is formatted with the default locale, so the expected text is made by the same
        // call; a written-out date would match in one language only.
        const QString due = QLocale().toString(QDate(2027, 3, 1), QLocale::LongFormat);
        // The facts are compared as one unbroken block, which checks their order as well: the
        // owner's goal comes first and the findings last. It also proves that the empty reason
        // leaves no line between action and effort.
        const QString expectedFacts =
            QStringLiteral("Facts from the analyses so far:\n"
                           "OWNER'S GOAL (takes priority over all recommendations): Ship the kiosk — by ")
            + due
            + QStringLiteral(". The mission works exactly toward this goal.\n"
                             "Recommended action: Publish 1.0\n"
                             "Estimated effort: 2 hours\n"
                             "Weakest maturity dimension: Release (20/100) — gap: no tag yet\n"
                             "Setup check: green — builds\n"
                             "Concrete findings from the code audit:\n- no tests\n- stale README\n\n"
                             "Project context:");
        QVERIFY2(prompt.contains(expectedFacts), qPrintable(prompt));
        // With a text in the last argument the prompt ends in this reminder instead of the answer
        // form; the last check below shows the other ending.
        QVERIFY(prompt.endsWith(QStringLiteral("Keep answering ONLY with the JSON requested above.")));
        QVERIFY(prompt.contains(QStringLiteral("Small commits.")));

        // The goal keeps its text and due date; the time it was reached is enough to take it out
        // of the prompt.
        goal.reachedAt = QDateTime::currentDateTimeUtc();
        report.reEntryAction = QString();
        const QString reached = MissionPlanner::planPrompt(QStringLiteral("Kiosk"), report, ProjectContext{}, goal,
                                                           QString());
        QVERIFY(!reached.contains(QStringLiteral("OWNER'S GOAL")));
        // The colon and the capital matter: the prompt's opening sentence also speaks of the
        // "recommended action", and contains() respects case.
        QVERIFY(!reached.contains(QStringLiteral("Recommended action: ")));
        QVERIFY(reached.endsWith(QStringLiteral("\"verify\":\"agent|user\"}]}")));
    }

    void theBootstrapPromptGivesTheOverviewAndTheRules()
    {
        PlanRaw plan = planOf(2);
        // planOf(2) has a goal and usable steps, so the mission exists and can be dereferenced at
        // once.
        const Mission mission = *MissionPlanner::buildMission(plan, QDateTime::currentDateTimeUtc());
        const QStringList lines = linesOf(MissionPlanner::bootstrapPrompt(mission, ProjectContext{}));
        // The overview is built from the trimmed mission, not the raw plan: " Ship 1.0 " appears
        // without its blanks, and the steps are numbered from 1 with their criteria.
        QCOMPARE(lines.mid(0, 7),
                 (QStringList{"You are Tavrin's mission agent and you work through a finalization mission step by "
                              "step IN THIS repo (your working directory is the repo).",
                              "", "MISSION: Ship 1.0", "", "STEPS (overview — the driver gives you ONE step per turn):",
                              "1. Step 1 — done when: it works", "2. Step 2 — done when: it works"}));
        // The whole line must be equal, including the three blanks after "upload,"; contains() on
        // a string list does not look for parts of a line.
        QVERIFY(lines.contains(QStringLiteral("- NOTHING with an outward effect without explicit approval in the work "
                                              "order: no push, no upload,   no deleting outside the repo, no "
                                              "purchases or posts.")));
        // The verdict rules must be the very end of the prompt. Their two forms, done and blocked,
        // are statuses that parseVerdict knows; a status it does not know would leave the reply
        // without a verdict.
        QCOMPARE(lines.mid(lines.size() - 5),
                 (QStringList{"- End EVERY reply with a verdict JSON as the last block:",
                              "  {\"status\":\"done\",\"evidence\":\"<concrete proof: command + output/file>\"}",
                              "  or {\"status\":\"blocked\",\"evidence\":\"<why it does not work — concretely>\"}",
                              "- A \"done\" without real proof is a lie. When in doubt: \"blocked\".",
                              "- Write the evidence in English."}));
    }
};

TAVRIN_TEST(MissionPlannerTest)

#include "MissionPlannerTest.moc"
