// The home walk of a start whose disk map is a day old: a generated home (bench/support/LinkedHome.h)
// walked once with a walk memory ("yesterday"), then changed as a day changes it. The walk through
// yesterday's memory (decoding it included, as a start reads it from its file) against the same
// walk with no memory, the cost every start paid before; processor time, best of three, and the
// totals checked against each other and against du.

#include "bench/support/BenchSupport.h"
#include "bench/support/CpuClock.h"
#include "bench/support/LinkedHome.h"
#include "common/SpaceWalker.h"
#include "common/WalkMemory.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <thread>

using namespace tavrin;

namespace {

const bench::LinkedHomeSize size{bench::sized(400, 20), bench::sized(50, 10), bench::sized(100, 10),
                                 bench::sized(100, 10)};
const int rounds = bench::sized(3, 1);

qint64 totalOf(const SpaceWalker::Report& report, const std::string& start)
{
    for (const SpaceWalker::Folder& folder : report.folders)
        if (folder.path == start)
            return folder.bytes;
    bench::fail(QStringLiteral("the walk gave no total"));
}

struct Walked {
    double cpu = std::numeric_limits<double>::max();
    qint64 total = 0;
    qint64 listed = 0;
    qint64 recalled = 0;
};

// Best of the rounds; `memory` makes the memory each walk starts from.
Walked walkBest(const std::string& home, const std::function<std::optional<WalkMemory>()>& memory)
{
    Walked best;
    for (int round = 0; round < rounds; ++round) {
        const double before = bench::cpuSeconds();
        std::optional<WalkMemory> kept = memory();
        SpaceWalker::Options options;
        options.depth = 3;
        options.memory = kept ? &*kept : nullptr;
        const SpaceWalker::Report report = SpaceWalker::walk({home}, options);
        const double used = bench::cpuSeconds() - before;
        if (report.stopped || report.unreadable > 0)
            bench::fail(QStringLiteral("the walk did not read everything"));
        if (used < best.cpu)
            best = {used, totalOf(report, home), report.listed, report.recalled};
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QString home = bench::scratchDir() + QStringLiteral("/home");
    const std::string start = QFile::encodeName(home).toStdString();
    bench::header(
        QStringLiteral("start_walks: the home walk (3 levels deep) of a start whose map is a day old, through "
                       "yesterday's walk memory (read from its file form), against the same walk with no "
                       "memory; %1 projects of %2 files, a store of %3 files hard-linked into their "
                       "dependencies; processor time, best of %4")
            .arg(size.projects)
            .arg(size.projects * bench::linkedHomeFoldersPerProject * size.filesPerFolder)
            .arg(size.storeFolders * size.filesPerStoreFolder)
            .arg(rounds));
    bench::makeLinkedHome(home, size);
    // A folder is remembered once it has not changed for the memory's settling time.
    std::this_thread::sleep_for(WalkMemory::defaultSettled + std::chrono::seconds(1));
    QByteArray yesterday;
    {
        WalkMemory memory;
        SpaceWalker::Options options;
        options.depth = 3;
        options.memory = &memory;
        SpaceWalker::walk({start}, options);
        yesterday = memory.encode();
    }
    bench::changeLinkedHome(home, size);

    const Walked plain = walkBest(start, [] { return std::optional<WalkMemory>(); });
    const Walked stale = walkBest(start, [&] { return WalkMemory::decode(yesterday); });
    const qint64 du =
        bench::shellOutput(QStringLiteral("du -s -x -B1 '%1'").arg(home)).split('\t').value(0).toLongLong();
    std::printf("  no memory: %lld folders listed; yesterday's memory: %lld listed, %lld taken from it\n", plain.listed,
                stale.listed, stale.recalled);
    std::printf("  yesterday's memory: %lld bytes in its file form\n", qint64(yesterday.size()));
    std::printf("  totals: no memory %lld, yesterday's memory %lld, du %lld\n", plain.total, stale.total, du);
    if (plain.total != du || stale.total != du)
        bench::fail(QStringLiteral("the walks' totals differ from du's"));
    bench::reportCpu(QStringLiteral("stale-map home walk (peer: the walk with no memory)"), stale.cpu, plain.cpu);
    return 0;
}
