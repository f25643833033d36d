/*
 * Runs MissionRunner::generateMission against a fake AI provider and compares what it leaves
 * behind: the returned mission, the runner's active mission and error, the project's record and
 * the status line. Each test makes its own PlanningRig, first sets the provider's answer or stores
 * an earlier mission, and then calls generate, which blocks until the coroutine has ended. The
 * provider's list of calls shows whether the AI was asked at all.
 */
#include "Tavrin/Missions/MissionRunner.h"
#include "common/Locations.h"
#include "tests/Tavrin/Missions/MissionRig.h"
#include "tests/support/FakeAIProvider.h"
#include "tests/support/TestRegistry.h"

#include <QFileInfo>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::test::missions;
using test::FakeAIProvider;

namespace {

// The fence and the blanks around the goal are there to be removed on the way to the mission.
const QString twoStepPlan =
    u"```json\n{\"goal\":\" Ship 1.0 \",\"dimension_key\":\"release\",\"steps\":["
    "{\"title\":\"Tests\",\"instruction\":\"make test\",\"done_when\":\"green\"},"
    "{\"title\":\"Push\",\"instruction\":\"git push\",\"done_when\":\"on origin\",\"gate\":\"approval\"}]}\n```"_qs;

// The rig with the fake AI provider as the store's back end.
struct PlanningRig {
    // The body runs after both members are initialised, so ai is already set although it is
    // declared below rig. The test keeps its own pointer to set answers and read the calls.
    PlanningRig() { rig.store().setAIProvider(ai); }
    // Turns the coroutine into a plain call: qWaitFor keeps the event loop running until the
    // coroutine has set its flag.
    std::optional<Mission> generate(const QString& name)
    {
        std::optional<Mission> planned;
        // A flag of its own is needed because an empty mission is also a valid end of the
        // planning.
        bool finished = false;
        // The coroutine refers to this function's locals, so the function must not return before
        // it has ended. That is why a timeout stops the program with qFatal instead of returning.
        auto run = [&]() -> QCoro::Task<> {
            planned = co_await rig.runner.generateMission(rig.project(name).id);
            finished = true;
        };
        QCoro::Task<> task = run();
        if (!QTest::qWaitFor([&] { return finished; }, 20000))
            qFatal("the planning did not end");
        return planned;
    }

    MissionRig rig;
    std::shared_ptr<FakeAIProvider> ai = std::make_shared<FakeAIProvider>();
};

} // namespace

// Planning a mission with the AI provider: the plan stored in the project's record, an
// unreadable answer kept for diagnosis in the cache folder, and the cases that plan nothing.
class MissionPlanningTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aPlanIsMadeAndStoredInTheRecord()
    {
        PlanningRig planning;
        planning.ai->answerText(FakeAIProvider::Operation::Complete, twoStepPlan);
        const auto mission = planning.generate(u"kiosk"_qs);
        QVERIFY(mission);
        QCOMPARE(mission->goal, u"Ship 1.0"_qs);
        QCOMPARE(mission->steps.size(), std::size_t(2));
        // The returned mission, the active one and the one read from the record must be equal in
        // full, not just in their goal.
        QCOMPARE(planning.rig.runner.activeMission(), mission);
        QCOMPARE(planning.rig.recorded(u"kiosk"_qs), mission);
        QCOMPARE(planning.rig.store().state().statusLine(), u"🎯 Mission ready: kiosk — 2 steps"_qs);
        const auto calls = planning.ai->calls();
        QCOMPARE(calls.size(), std::size_t(1));
        QVERIFY(calls.front().input.startsWith(
            u"You are Tavrin, a mission planner. Create a FINALIZATION MISSION for the project \"kiosk\""_qs));
    }

    void anUnreadableAnswerIsKeptOwnerOnlyInTheCacheFolder()
    {
        PlanningRig planning;
        // This is valid JSON, but a blank goal and no steps make no mission, so it is handled as
        // an unreadable plan.
        planning.ai->answerText(FakeAIProvider::Operation::Complete, u"{\"goal\":\"  \",\"steps\":[]}"_qs);
        QVERIFY(!planning.generate(u"kiosk"_qs));
        QCOMPARE(planning.rig.runner.generationError(),
                 std::optional<QString>(u"The mission plan was not readable — please try again."_qs));
        QCOMPARE(planning.rig.store().state().statusLine(), u"⚠️ kiosk: mission plan not readable"_qs);
        QVERIFY(!planning.rig.runner.activeMission());
        QVERIFY(!planning.rig.recorded(u"kiosk"_qs)); // the record keeps what it had
        const QFileInfo dump(locations::cacheDir() + u"/wibbelt-mission-raw.txt"_qs);
        QVERIFY(dump.exists());
        // The mask leaves only the read and write bits of group and others, and none may be set;
        // the owner's bits are not compared.
        QCOMPARE(dump.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
    }

    void aFailedRequestSaysWhy()
    {
        PlanningRig planning;
        // The exception's own text must reach the user unchanged, alone as the generation error
        // and after a prefix in the status line.
        planning.ai->fail(FakeAIProvider::Operation::Complete,
                          std::make_exception_ptr(std::runtime_error("the endpoint refused the key")));
        QVERIFY(!planning.generate(u"kiosk"_qs));
        QCOMPARE(planning.rig.runner.generationError(), std::optional<QString>(u"the endpoint refused the key"_qs));
        QCOMPARE(planning.rig.store().state().statusLine(), u"⚠️ Mission: the endpoint refused the key"_qs);
    }

    void theSameProjectsPausedMissionIsReturnedWithoutAsking()
    {
        PlanningRig planning;
        Mission paused = missionOf({stepOf(u"Fix"_qs)});
        paused.state = State::Paused;
        planning.rig.store(u"kiosk"_qs, paused);
        // The stored mission comes back equal, still paused, and the empty call list proves that
        // no new plan was requested.
        QCOMPARE(planning.generate(u"kiosk"_qs), std::optional<Mission>(paused));
        QVERIFY(planning.ai->calls().empty());
        QVERIFY(!planning.rig.runner.generationError());
    }

    void anotherProjectsFailedMissionBlocksPlanning()
    {
        PlanningRig planning;
        Mission failed = missionOf({stepOf(u"Fix"_qs)});
        // A failed mission still holds the runner's place: kiosk's blocks a plan for atlas, and
        // the provider is not asked.
        failed.state = State::Failed;
        planning.rig.store(u"kiosk"_qs, failed);
        QVERIFY(!planning.generate(u"atlas"_qs));
        QCOMPARE(planning.rig.runner.generationError(),
                 std::optional<QString>(u"A mission is already running — finish or cancel it first."_qs));
        QVERIFY(planning.ai->calls().empty());
    }

    void aDoneMissionIsReplacedByANewPlan()
    {
        PlanningRig planning;
        Mission finished = missionOf({stepOf(u"Old"_qs)});
        // Done, unlike Paused or Failed in the tests above, gives the place free for a new plan.
        finished.state = State::Done;
        planning.rig.store(u"kiosk"_qs, finished);
        planning.ai->answerText(FakeAIProvider::Operation::Complete, twoStepPlan);
        const auto mission = planning.generate(u"kiosk"_qs);
        // The mission is tested before its id is read, as an empty optional must not be
        // dereferenced. The differing id shows that this is a new mission and not the stored one.
        QVERIFY(mission && mission->id != finished.id);
        QCOMPARE(planning.rig.recorded(u"kiosk"_qs), mission);
    }
};

TAVRIN_TEST(MissionPlanningTest)

#include "MissionPlanningTest.moc"
