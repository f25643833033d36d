// One round of the load watch on a machine with about 1,000 extra processes, two of them busy in
// a project: the heavy ones grouped and explained. The figure that counts is the processor time
// a round of the minute tick costs: it reads /proc once and measures since the round before
// (rounds here 1.2 s apart; the waits are idle). The first round, which reads /proc twice, is
// printed beside it. The peer is one `ps -A -o pid=,ppid=,pcpu=,rss=,comm=` run, the listing
// such a round would otherwise start. Both sides are timed on one clock: the processor time of
// this process and of the children it waited for (the peer's shell start taken off). Aim: under
// 20 ms of processor time per round. Each round must name the busy pair, or, beside a build that
// takes every core, five groups that used more of the processor than the pair meanwhile.

#include "Tavrin/Hygiene/LoadBaseline.h"
#include "Tavrin/Hygiene/LoadWatch.h"
#include "bench/support/BenchSupport.h"
#include "bench/support/CpuClock.h"
#include "bench/support/OwnedProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <unistd.h>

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

// The busy pair: the `yes` the shell started in the background, and the second, the shell's child
// or the shell itself where it became it.
QList<qint64> pairOf(qint64 shell)
{
    const auto isYes = [](qint64 pid) {
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        return comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "yes";
    };
    QList<qint64> pair;
    if (isYes(shell))
        pair << shell;
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(shell));
    if (children.open(QIODevice::ReadOnly))
        for (const QByteArray& child : children.readAll().split(' '))
            if (const qint64 pid = child.trimmed().toLongLong(); pid > 0 && isYes(pid))
                pair << pid;
    return pair;
}

// The processor time the pair has used so far, in seconds, as the kernel counts it.
double pairSeconds(const QList<qint64>& pair)
{
    quint64 ticks = 0;
    for (const qint64 pid : pair) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        const QByteArray line = stat.open(QIODevice::ReadOnly) ? stat.readAll() : QByteArray();
        // After the name in parentheses: the state, then the user and system time at 12 and 13.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 13)
            bench::fail(QStringLiteral("the busy pair's process %1 is gone").arg(pid));
        ticks += fields[11].toULongLong() + fields[12].toULongLong();
    }
    return double(ticks) / double(::sysconf(_SC_CLK_TCK));
}

// The pair's share of one core over `seconds`, in percent, and what its count may be off by: the
// kernel counts in clock ticks, and the span differs a little from the round's.
struct PairUse {
    double percent = 0;
    double slack = 0;
};

PairUse pairUse(double pairSeconds, double seconds)
{
    const double percent = 100.0 * pairSeconds / seconds;
    return {percent, 0.1 * percent + 300.0 / (double(::sysconf(_SC_CLK_TCK)) * seconds)};
}

// Why the round did not name what it is there to find, or nothing: the pair, as one group of its
// two processes in its project; or, on a machine so busy that the pair is not among the heaviest,
// the five groups a round names, each using at least as much as the pair did meanwhile by the
// kernel's count of the pair.
std::optional<QString> missed(const LoadWatch::Snapshot& snapshot, const QList<qint64>& pair, PairUse use)
{
    const double pairPercent = use.percent;
    const auto holdsThePair = [&pair](const LoadWatch::Group& group) {
        return std::any_of(pair.begin(), pair.end(), [&group](qint64 pid) { return group.pids.contains(pid); });
    };
    const auto named = std::find_if(snapshot.byCPU.begin(), snapshot.byCPU.end(), holdsThePair);
    if (named != snapshot.byCPU.end()) {
        QList<qint64> pids = named->pids;
        std::sort(pids.begin(), pids.end());
        if (named->name == QStringLiteral("yes") && named->project == QStringLiteral("Shop") && pids == pair)
            return std::nullopt;
        return QStringLiteral("the round named the busy pair as %1").arg(LoadWatch::line(*named, false));
    }
    QStringList above;
    for (const LoadWatch::Group& group : snapshot.byCPU)
        if (group.cpu >= pairPercent - use.slack)
            above << LoadWatch::line(group, false);
    if (above.size() == 5) {
        std::printf("the busy pair (%.0f%% of a core) is not among the five heaviest: %s\n", pairPercent,
                    qPrintable(above.join(QStringLiteral("; "))));
        return std::nullopt;
    }
    return QStringLiteral("the round did not name the two busy processes (%1% of a core), only: %2")
        .arg(pairPercent, 0, 'f', 0)
        .arg(above.join(QStringLiteral("; ")));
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
    QList<qint64> pair = pairOf(busy.process().processId());
    std::sort(pair.begin(), pair.end());
    if (pair.size() != 2)
        bench::fail(QStringLiteral("the busy pair did not start"));

    double best = 1e9;
    double first = 1e9;
    double pairBefore = 0;
    QElapsedTimer pairSince;
    for (int round = 0; round < rounds; ++round) {
        LoadWatch::LoadBaseline baseline;
        for (int tick = 0; tick < 2; ++tick) {
            if (tick > 0)
                QThread::msleep(1200);
            // The pair's own count spans what the round's does: the first reads /proc twice within
            // its call, the second since the first's end.
            if (tick == 0) {
                pairBefore = pairSeconds(pair);
                pairSince.start();
            }
            const double before = bench::cpuSeconds();
            const LoadWatch::Snapshot snapshot = LoadWatch::snapshot(
                {{QFileInfo(project).canonicalFilePath(), QStringLiteral("Shop")}}, {}, 4, QDateTime(), {}, &baseline);
            const double used = bench::cpuSeconds() - before;
            const double pairNow = pairSeconds(pair);
            const PairUse use = pairUse(pairNow - pairBefore, double(pairSince.nsecsElapsed()) / 1e9);
            pairBefore = pairNow;
            pairSince.start();
            double& kept = tick == 0 ? first : best;
            kept = std::min(kept, used);
            if (const std::optional<QString> why = missed(snapshot, pair, use))
                bench::fail(*why);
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
