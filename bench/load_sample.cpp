// One round of the load watch on a machine with about 1,000 extra processes, two of them busy in
// a project: the heavy ones grouped and explained. The figure that counts is the processor time
// a round of the minute tick costs: it reads /proc once and measures since the round before
// (rounds here 1.2 s apart; the waits are idle). The first round, which reads /proc twice, is
// printed beside it. The peer is one `ps -A -o pid=,ppid=,pcpu=,rss=,comm=` run, the listing
// such a round would otherwise start. Both sides are timed on one clock: the processor time of
// this process and of the children it waited for (the peer's shell start taken off). Aim: under
// 20 ms of processor time per round.

#include "Tavrin/Hygiene/LoadBaseline.h"
#include "Tavrin/Hygiene/LoadWatch.h"
#include "bench/support/BenchSupport.h"
#include "bench/support/CpuClock.h"
#include "bench/support/OwnedProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>

#include <algorithm>
#include <cstdio>

using namespace tavrin;

namespace {

const int sleepers = tavrin::bench::sized(1000, 50);
const int rounds = tavrin::bench::sized(5, 1);

// The processor time of one ps listing, its shell's start taken off: best of `repeats`.
double peerSeconds(int repeats, QByteArray* listed)
{
    const auto best = [repeats](const QString& command, QByteArray* output) {
        double seconds = 1e9;
        for (int run = 0; run < repeats; ++run) {
            const double before = bench::cpuSeconds();
            QByteArray printed = bench::shellOutput(command);
            seconds = std::min(seconds, bench::cpuSeconds() - before);
            if (output)
                *output = std::move(printed);
        }
        return seconds;
    };
    const double whole = best(QStringLiteral("ps -A -o pid=,ppid=,pcpu=,rss=,comm="), listed);
    return std::max(whole - best(QStringLiteral(":"), nullptr), 1e-6);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::header(
        QStringLiteral("Load round: %1 extra processes, two busy in a project; processor time per round "
                       "against one ps listing of every process, both in processor time of this process and its "
                       "children")
            .arg(sleepers));
    const QString project = bench::scratchDir() + QStringLiteral("/shop");
    QDir().mkpath(project);
    bench::OwnedProcess crowd;
    crowd.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), QStringLiteral("for i in $(seq %1); do sleep 600 & done; wait").arg(sleepers)});
    bench::OwnedProcess busy;
    busy.process().setWorkingDirectory(project);
    busy.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("yes > /dev/null & yes > /dev/null")});
    QThread::msleep(800);

    double best = 1e9;
    double first = 1e9;
    for (int round = 0; round < rounds; ++round) {
        LoadWatch::LoadBaseline baseline;
        for (int tick = 0; tick < 2; ++tick) {
            if (tick > 0)
                QThread::msleep(1200);
            const double before = bench::cpuSeconds();
            const LoadWatch::Snapshot snapshot = LoadWatch::snapshot(
                {{QFileInfo(project).canonicalFilePath(), QStringLiteral("Shop")}}, {}, 4, {}, &baseline);
            const double used = bench::cpuSeconds() - before;
            double& kept = tick == 0 ? first : best;
            kept = std::min(kept, used);
            const bool found = std::any_of(snapshot.byCPU.begin(), snapshot.byCPU.end(), [](const LoadWatch::Group& g) {
                return g.name == QStringLiteral("yes") && g.project == QStringLiteral("Shop") && g.count == 2;
            });
            if (!found)
                bench::fail(QStringLiteral("the round did not name the two busy processes"));
        }
    }
    std::printf("first round, two readings of /proc: %.4f s of processor time\n", first);
    QByteArray listed;
    const double peer = peerSeconds(rounds, &listed);
    if (listed.count('\n') < sleepers)
        bench::fail(QStringLiteral("the peer did not list the processes"));
    bench::report(QStringLiteral("load round (processor time)"), best, peer,
                  QStringLiteral("one ps listing (processor time)"),
                  bench::Aim::reference(QStringLiteral("under 0.020 s")));
    return 0;
}
