// An eight-step mission run by the runner through an agent that answers at once (a tiny shell
// stand-in for Claude Code that prints a verdict), against what that run cannot do without,
// done by a plain loop: the bootstrap's agent run, then per step a save before its work, the
// agent's run and a save with its verdict, and the final save. A save is the record's write and
// the store's row made from the record written, as the runner's saves make it (it reads the
// file back only when a write failed). Both are timed as whole missions, in alternating rounds,
// best of each, so that each side's figure is the same kind of figure. The difference is the
// runner's own work: publishing, texts, the verdict reading and the waits between them.

#include "Tavrin/AI/ClaudeCodeCLI.h"
#include "Tavrin/Missions/MissionRunner.h"
#include "Tavrin/Store/ProjectCache.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "bench/support/BenchSupport.h"
#include "bench/support/OneProjectStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <QCoro/QCoroTask>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

const int steps = tavrin::bench::sized(8, 2);
const int rounds = tavrin::bench::sized(5, 1);

// Answers `auth status` as signed in, and every run at once with a session and a verdict.
const QByteArray agentScript = R"(#!/bin/sh
if [ "$1" = auth ]; then echo '{"loggedIn": true, "authMethod": "claude.ai"}'; exit 0; fi
cat > /dev/null
printf '%s\n' '{"type":"result","subtype":"success","is_error":false,"session_id":"bench","result":"ok\n{\"status\":\"done\",\"evidence\":\"ok\"}"}'
)";

tavrin::Mission missionOfEight()
{
    tavrin::Mission mission;
    mission.id = QUuid::createUuid();
    mission.goal = QStringLiteral("Ship it");
    mission.createdAt = mission.updatedAt = QDateTime::currentDateTimeUtc();
    for (int n = 1; n <= steps; ++n)
        mission.steps.push_back({QUuid::createUuid(), QStringLiteral("Step %1").arg(n), QStringLiteral("do"),
                                 QStringLiteral("done"), tavrin::MissionStep::Gate::Auto,
                                 tavrin::MissionStep::Verify::Agent, tavrin::MissionStep::Status::Pending,
                                 std::nullopt});
    return mission;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace tavrin;
    const QString root = bench::scratchDir();
    bench::isolateHome(root);
    QCoreApplication app(argc, argv);
    bench::header(QStringLiteral("mission_loop: an eight-step mission through an agent that answers at once, against "
                                 "the same saves (2 per step and the last; a save: the record's write and the "
                                 "store's row made from the record written) and agent runs (1 per step and the "
                                 "bootstrap) in a plain loop, each timed as a whole mission. Rounds alternate, best "
                                 "of %1 each")
                      .arg(rounds));
    bench::OneProjectStore bench(root, agentScript);
    WibbeltStore& store = bench.store();
    const auto& project = bench.project();
    const QString& agent = bench.agent();
    const std::vector<WatchFolder> folders = store.state().config.watchedFolders;
    const auto save = [&](const Mission& mission) {
        store.cache().replaceRow(FolderCache::of(project, folders, store.scanner()->updateMission(project, mission)));
    };
    ClaudeCodeCLI::Request request;
    request.cwd = project.path;
    request.tools = ClaudeCodeCLI::Tools::work;
    request.resume = QStringLiteral("bench");
    const auto agentRun = [&](const QString& prompt) {
        request.prompt = prompt;
        if (ClaudeCodeCLI::run(request, agent).text.isEmpty())
            bench::fail(QStringLiteral("the agent stand-in answered nothing"));
    };
    // The plain loop: the same saves and agent runs in the runner's order, nothing between them.
    const auto plainMission = [&] {
        Mission mission = missionOfEight();
        agentRun(QStringLiteral("BOOTSTRAP: ") + mission.goal);
        for (int n = 0; n < steps; ++n) {
            MissionStep& step = mission.steps[size_t(n)];
            step.status = MissionStep::Status::Running;
            save(mission);
            agentRun(QStringLiteral("STEP %1/%2: %3").arg(n + 1).arg(steps).arg(step.title));
            step.status = MissionStep::Status::Green;
            save(mission);
        }
        mission.state = Mission::State::Done;
        save(mission);
    };
    const auto runnerMission = [&] {
        store.scanner()->updateMission(project, missionOfEight());
        QCoro::waitFor(store.cache().refreshOne(project));
        MissionRunner runner(store); // a fresh runner takes the fresh mission over
        runner.prepareForWindow(project.id);
        if (!runner.activeMission() || runner.activeMission()->state != Mission::State::Planned)
            bench::fail(QStringLiteral("the runner did not take the planned mission"));
        QElapsedTimer clock;
        clock.start();
        runner.start();
        bench::waitUntil([&] { return !runner.isDriving(); });
        const double seconds = clock.nsecsElapsed() / 1e9;
        if (!runner.activeMission() || runner.activeMission()->state != Mission::State::Done
            || runner.activeMission()->greenCount() != steps)
            bench::fail(QStringLiteral("the mission did not end done: ") + runner.liveLine());
        return seconds;
    };
    double system = std::numeric_limits<double>::max();
    double peer = std::numeric_limits<double>::max();
    for (int round = 0; round < rounds; ++round) {
        system = std::min(system, runnerMission());
        peer = std::min(peer, bench::timeBest(1, plainMission));
    }
    std::printf("mission_loop: per step: system %.1f ms, the plain loop %.1f ms\n", system / steps * 1000,
                peer / steps * 1000);
    bench::report(QStringLiteral("mission_loop (8 steps)"), system, peer,
                  QStringLiteral("its saves and agent runs in a plain loop"), bench::Aim::ratioAtMost(1.50));
    return 0;
}
