// The mission tab while a step's agent reports 200 progress lines a second for two seconds
// (a stand-in for Claude Code that streams them, then its verdict): the GUI thread's longest
// stall, and how often the live line and the step rows were painted. The live line should
// take the lines; the step rows only their status changes. Offscreen, on a real store and runner.

#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/Missions/MissionRunner.h"
#include "Tavrin/Missions/Views/MissionStepRow.h"
#include "Tavrin/Missions/Views/MissionView.h"
#include "Tavrin/Store/ProjectCache.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "bench/support/BenchSupport.h"
#include "bench/support/OneProjectStore.h"
#include "bench/support/StallMeter.h"

#include <QApplication>
#include <QDir>

#include <QCoro/QCoroTask>

#include <cstdio>

namespace {

// The progress lines the step streams, at 200 a second.
const int progressLines = tavrin::bench::sized(400, 100);

// Signed in; the bootstrap answers at once, the step streams its progress lines.
const QByteArray agentScript = QByteArray(R"(#!/usr/bin/python3
import json, sys, time
if sys.argv[1:3] == ["auth", "status"]:
    print('{"loggedIn": true, "authMethod": "claude.ai"}'); sys.exit(0)
prompt = sys.stdin.read()
if "STEP 1/" in prompt:
    for n in range(LINES):
        print(json.dumps({"type": "assistant", "message": {"content": [{"type": "text", "text": "working on part %d" % n}]}}), flush=True)
        time.sleep(0.005)
print(json.dumps({"type": "result", "subtype": "success", "is_error": False, "session_id": "bench",
                  "result": 'ok\n{"status":"done","evidence":"ok"}'}), flush=True)
)")
                                   .replace("LINES", QByteArray::number(progressLines));

// Counts the paint events of the widgets it watches.
class PaintCount final : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char** argv)
{
    using namespace tavrin;
    const QString root = bench::scratchDir();
    bench::isolateHome(root);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::header(
        QStringLiteral("mission_progress: the mission tab while the agent streams 200 progress lines a second "
                       "for 2 s; the GUI thread's longest stall and the paints of the live line and the "
                       "step rows"));
    bench::OneProjectStore bench(root, agentScript);
    WibbeltStore& store = bench.store();
    const auto& project = bench.project();
    Mission mission;
    mission.id = QUuid::createUuid();
    mission.goal = QStringLiteral("Ship it");
    mission.createdAt = mission.updatedAt = QDateTime::currentDateTimeUtc();
    for (int n = 1; n <= 3; ++n)
        mission.steps.push_back({QUuid::createUuid(), QStringLiteral("Step %1").arg(n), QStringLiteral("do"),
                                 QStringLiteral("done"), MissionStep::Gate::Auto, MissionStep::Verify::Agent,
                                 MissionStep::Status::Pending, std::nullopt});
    store.scanner()->updateMission(project, mission);
    QCoro::waitFor(store.cache().refreshOne(project));

    MissionRunner runner(store);
    MissionView view(store, runner, project.id);
    view.resize(800, 600);
    view.show();
    QCoreApplication::processEvents();
    PaintCount rows;
    for (MissionStepRow* row : view.stepRows())
        for (KitLabel* text : row->findChildren<KitLabel*>()) // the texts; a running row's spinner moves
            text->installEventFilter(&rows);
    int lines = 0;
    QObject::connect(&runner, &MissionRunner::liveLineChanged, &app, [&lines] { ++lines; });

    bench::StallMeter stalls;
    stalls.start();
    runner.start();
    bench::waitUntil([&] { return !runner.isDriving(); });
    const qint64 longest = stalls.stop();
    if (!runner.activeMission() || runner.activeMission()->state != Mission::State::Done)
        bench::fail(QStringLiteral("the mission did not end done: ") + runner.liveLine());
    if (lines < progressLines)
        bench::fail(QStringLiteral("the live line took only %1 changes").arg(lines));
    std::printf("mission_progress: %d live-line changes; paints of the step rows' texts %d; longest GUI-thread stall "
                "%lld ms (for reference: "
                "under 50 ms)\n",
                lines, rows.count, static_cast<long long>(longest));
    return longest < 50 ? 0 : 1;
}
