// An eight-step mission run by the runner through an agent that answers at once (a tiny shell
// stand-in for Claude Code that prints a verdict), against what that run cannot do without:
// the record saves a step needs and the one process start a step needs, each measured alone in
// the same run and added up for the same mission (the bootstrap's start, two saves per step:
// before its work and with its verdict, and the final one). A save alone is the record's write
// and the store's row made from the record written, as the loop's saves make it (the loop reads
// the file back only when a write failed). The difference is the loop's own work: publishing,
// texts, the verdict reading and the waits between them.

#include "Tavrin/AI/ClaudeCodeCLI.h"
#include "Tavrin/Missions/MissionRunner.h"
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

constexpr int steps = 8;
constexpr int rounds = 3;
constexpr int aloneRepeats = 20;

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
                                 "the saves (2 per step and the last; a save: the record's write and the store's "
                                 "row made from the record written) and process starts (1 per step and the "
                                 "bootstrap) it needs, each measured alone in the same run. Best of %1 runs")
                      .arg(rounds));
    bench::OneProjectStore bench(root, agentScript);
    WibbeltStore& store = bench.store();
    const auto& project = bench.project();
    const QString& agent = bench.agent();
    double system = std::numeric_limits<double>::max();
    for (int round = 0; round < rounds; ++round) {
        store.scanner()->updateMission(project, missionOfEight());
        QCoro::waitFor(store.refreshOne(project));
        MissionRunner runner(store); // a fresh runner takes the fresh mission over
        runner.prepareForWindow(project.id);
        if (!runner.activeMission() || runner.activeMission()->state != Mission::State::Planned)
            bench::fail(QStringLiteral("the runner did not take the planned mission"));
        QElapsedTimer clock;
        clock.start();
        runner.start();
        bench::waitUntil([&] { return !runner.isDriving(); });
        system = std::min(system, clock.nsecsElapsed() / 1e9);
        if (!runner.activeMission() || runner.activeMission()->state != Mission::State::Done
            || runner.activeMission()->greenCount() != steps)
            bench::fail(QStringLiteral("the mission did not end done: ") + runner.liveLine());
    }

    const Mission sample = missionOfEight();
    const std::vector<WatchFolder> folders = store.state().config.watchedFolders;
    const double save = bench::timeBest(aloneRepeats, [&] {
        store.replaceRow(FolderCache::of(project, folders, store.scanner()->updateMission(project, sample)));
    });
    ClaudeCodeCLI::Request request;
    request.prompt = QStringLiteral("STEP 1/8: Step 1");
    request.cwd = project.path;
    request.tools = ClaudeCodeCLI::Tools::work;
    request.resume = QStringLiteral("bench");
    const double start = bench::timeBest(aloneRepeats, [&] { ClaudeCodeCLI::run(request, agent); });
    const double peer = (steps + 1) * start + (2 * steps + 1) * save;
    std::printf(
        "mission_loop: one save %.1f ms, one agent run %.1f ms; per step: system %.1f ms, those alone %.1f ms\n",
        save * 1000, start * 1000, system / steps * 1000, peer / steps * 1000);
    bench::report(QStringLiteral("mission_loop (8 steps)"), system, peer,
                  QStringLiteral("its saves and agent runs, each measured alone"), QStringLiteral("ratio <= 1.50"));
    return 0;
}
