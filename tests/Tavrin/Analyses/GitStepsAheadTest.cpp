/*
 * Checks how GitStepsAhead starts git steps before a lane needs them. A lane reports the project
 * it is asking about, which starts the step of the project one lane count later; take then hands
 * over that step's future, or nothing if none was started.
 */
#include "Tavrin/Analyses/GitStepsAhead.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

#include <atomic>
#include <stdexcept>

using namespace tavrin;
using namespace std::chrono_literals;

namespace {

using Project = GitStepsAhead::DiscoveredProject;

// Gives each project a fresh id, since steps are looked up by id, and a path by which its result
// can be recognised.
std::vector<Project> projects(int count)
{
    std::vector<Project> work;
    for (int i = 0; i < count; ++i)
        work.push_back({QUuid::createUuid(), QStringLiteral("p%1").arg(i), QStringLiteral("/p%1").arg(i)});
    return work;
}

} // namespace

class GitStepsAheadTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A lane asking starts the step of the project `lanes` places later, once; the last
    // `lanes` projects start none, and every step is handed over once.
    void aLaneAskingStartsTheStepOfTheProjectALaneTakesNext()
    {
        const std::vector<Project> work = projects(5);
        auto started = std::make_shared<std::atomic<int>>(0);
        GitStepsAhead ahead(work, 3, [started](const Project& project) {
            return std::function<GitStepResult()>([started, project] {
                ++*started;
                GitStepResult result;
                result.input.projectPath = project.path;
                return result;
            });
        });
        // Nothing is started on construction, so there is no step to take before a lane has asked.
        QVERIFY(!ahead.take(work[3].id));

        // With 3 lanes, asking about index 0 starts index 3. The repeated request must not start
        // it again.
        ahead.asking(work[0].id);
        ahead.asking(work[0].id);
        const auto step = ahead.take(work[3].id);
        QVERIFY(step);
        QCOMPARE(step->get().input.projectPath, QStringLiteral("/p3"));
        QVERIFY(!ahead.take(work[3].id));
        // Index 4 would be started by asking about index 1, which never happens here.
        QVERIFY(!ahead.take(work[4].id));

        // Index 2 plus 3 lanes is 5, already past the last index 4, so these requests start
        // nothing; nor does the unknown id after them.
        for (const int last : {2, 3, 4})
            ahead.asking(work[size_t(last)].id);
        ahead.asking(QUuid::createUuid());
        QCOMPARE(started->load(), 1);
    }

    // A step that fails hands its own exception to the lane that takes it.
    void aFailedStepHandsItsErrorToTheLane()
    {
        const std::vector<Project> work = projects(2);
        GitStepsAhead ahead(work, 1, [](const Project&) {
            return std::function<GitStepResult()>([]() -> GitStepResult { throw std::runtime_error("git is gone"); });
        });
        ahead.asking(work[0].id);
        const auto step = ahead.take(work[1].id);
        QVERIFY(step);
        // Bounds the wait, so that a step that never finishes fails the test instead of blocking
        // in get().
        QVERIFY(step->wait_for(10s) == std::future_status::ready);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, step->get());
    }
};

TAVRIN_TEST(GitStepsAheadTest)

#include "GitStepsAheadTest.moc"
