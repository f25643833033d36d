// The removal queue running 40 removals of model folders (each checked again, then deleted on
// the I/O pool) while the GUI thread's event loop is watched for stalls, against one rm -rf of
// the same 40 folders. Both must leave none of the folders behind. Then where the time goes: the
// 40 in-use checks alone (one look over /proc for the batch, then the cheap check right before
// each removal), the same 40 checks each in full, the 40 removals alone one after another, and
// what the queue adds.

#include "Tavrin/DevSpace/FolderUsers.h"
#include "Tavrin/DevSpace/FreeQueue.h"
#include "Tavrin/DevSpace/OfferRecheck.h"
#include "Tavrin/DevSpace/OfferRemoval.h"
#include "Tavrin/DevSpace/UseSurvey.h"
#include "bench/support/BenchSupport.h"
#include "bench/support/StallMeter.h"
#include "common/Dates.h"
#include "common/RunOnIoPool.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

const int jobs = tavrin::bench::sized(40, 4);
const int filesPerFolder = tavrin::bench::sized(200, 20);
const int rounds = tavrin::bench::sized(3, 1);

QStringList makeFolders(const QString& hub)
{
    QStringList folders;
    for (int i = 0; i < jobs; ++i) {
        const QString folder = QStringLiteral("%1/models--org--m%2").arg(hub).arg(i);
        QDir().mkpath(folder + QStringLiteral("/snapshots"));
        for (int f = 0; f < filesPerFolder; ++f) {
            QFile file(QStringLiteral("%1/snapshots/w%2.bin").arg(folder).arg(f));
            if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(16384, 'w')) != 16384)
                tavrin::bench::fail(QStringLiteral("cannot write %1").arg(file.fileName()));
        }
        folders.append(folder);
    }
    return folders;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace tavrin;
    QCoreApplication app(argc, argv);
    const QString scratch = bench::scratchDir();
    bench::isolateHome(scratch);
    qputenv("TAVRIN_TOOL_PATH", "/usr/bin:/bin");
    const QString hub = scratch + QStringLiteral("/.cache/huggingface/hub");
    bench::header(
        QStringLiteral(
            "free_queue: the system queues 40 removals of model folders (200 files of 16 KB each); the queue runs them "
            "one "
            "at a time on the GUI thread's event loop, each checked again and deleted on the I/O pool, while the loop "
            "is "
            "watched for its longest stall. The peer is one rm -rf of the same 40 folders, on the same wall clock. "
            "Best of %1 "
            "alternating rounds each")
            .arg(rounds));
    double system = std::numeric_limits<double>::max();
    double peer = std::numeric_limits<double>::max();
    double guards = std::numeric_limits<double>::max();
    double fullGuards = std::numeric_limits<double>::max();
    double removals = std::numeric_limits<double>::max();
    double guardPeer = std::numeric_limits<double>::max();
    qint64 longestStall = 0;
    qint64 longestWork = 0;
    for (int round = 0; round < rounds; ++round) {
        const QStringList folders = makeFolders(hub);
        std::vector<FreeWork> works;
        for (const QString& folder : folders)
            works.push_back(FreeWork::disk(
                DiskOffer::made(DiskOffer::Kind::hfModel, folder, folder, {}, 1, DevSpace::Tier::kannWeg, {})));
        FreeQueue queue(&dates::now);
        // The batch shares one look over /proc, as the store's queue does.
        const auto survey = std::make_shared<const UseSurvey>(folders);
        queue.setPerform([scratch, survey](FreeWork work) -> QCoro::Task<FreeState> {
            auto job = [offer = std::get<DiskOffer>(work.what), scratch, survey] {
                const OfferRecheck::Context context{{}, {}, QDateTime::currentDateTimeUtc(), scratch, {}, survey};
                return OfferRecheck::recheck(offer, context) ? qint64(0)
                                                             : OfferRemoval::remove(offer, scratch, context.now).bytes;
            };
            const qint64 freed = co_await runOnIoPool(std::move(job));
            co_return freed > 0 ? FreeState::done(freed) : FreeState::skipped(QStringLiteral("kept"));
        });
        bench::StallMeter stalls;
        stalls.start();
        QElapsedTimer clock;
        clock.start();
        queue.enqueue(works);
        while (queue.working())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        system = std::min(system, clock.nsecsElapsed() / 1e9);
        longestStall = std::max(longestStall, stalls.stop());
        longestWork = std::max(longestWork, stalls.longestWork());
        if (!QDir(hub).isEmpty() || queue.freed(QDateTime()).jobs != jobs)
            bench::fail(QStringLiteral("the queue left folders behind"));
        makeFolders(hub);
        peer = std::min(peer, bench::timeShell(1, QStringLiteral("rm -rf -- '%1'/models--*").arg(hub)));
        if (!QDir(hub).isEmpty())
            bench::fail(QStringLiteral("rm left folders behind"));

        // The parts on their own, in this thread: the checks, then the removals without them.
        const QStringList parts = makeFolders(hub);
        clock.restart();
        const UseSurvey partsSurvey(parts);
        for (const QString& folder : parts)
            if (partsSurvey.inUse(folder))
                bench::fail(QStringLiteral("%1 counts as in use").arg(folder));
        guards = std::min(guards, clock.nsecsElapsed() / 1e9);
        clock.restart();
        for (const QString& folder : parts)
            if (FolderUsers::inUse(folder))
                bench::fail(QStringLiteral("%1 counts as in use").arg(folder));
        fullGuards = std::min(fullGuards, clock.nsecsElapsed() / 1e9);
        // What each check must read, by the tools a shell has: every process's working folder
        // and open files (ls -l reads the links) and its memory map, 40 times, on one thread.
        guardPeer = std::min(
            guardPeer,
            bench::timeShell(1,
                             QStringLiteral("for i in $(seq %1); do cat /proc/[0-9]*/maps > /dev/null 2>&1; "
                                            "ls -l /proc/[0-9]*/cwd /proc/[0-9]*/fd/ > /dev/null 2>&1; done; true")
                                 .arg(jobs)));
        clock.restart();
        for (const FreeWork& work : works)
            if (OfferRemoval::remove(std::get<DiskOffer>(work.what), scratch, QDateTime::currentDateTimeUtc()).bytes
                <= 0)
                bench::fail(QStringLiteral("a removal freed nothing"));
        removals = std::min(removals, clock.nsecsElapsed() / 1e9);
        if (!QDir(hub).isEmpty())
            bench::fail(QStringLiteral("the removals left folders behind"));
    }
    // On a busy machine the stall also holds the time the thread waited for a processor.
    std::printf(
        "free_queue: longest GUI-thread stall %lld ms (for reference: at most 50 ms), longest stretch of GUI-thread "
        "processor time %lld ms\n",
        static_cast<long long>(longestStall), static_cast<long long>(longestWork));
    std::printf(
        "free_queue: parts, best of %d: the 40 in-use checks %.4f s (for reference: under 0.2 s; one look over /proc "
        "for the batch, then the cheap check before each; %.2f x cat and ls -l reading the same /proc entries "
        "40 times, %.4f s; each in full %.4f s), the 40 removals alone "
        "%.4f s (%.2f x the rm -rf), the queue's own order and hand-overs %.4f s\n",
        rounds, guards, guards / guardPeer, guardPeer, fullGuards, removals, removals / peer,
        std::max(0.0, system - guards - removals));
    bench::report(QStringLiteral("free_queue (40 removals)"), system, peer,
                  QStringLiteral("one rm -rf of the 40 folders"),
                  bench::Aim::reference(QStringLiteral(
                      "stall <= 50 ms; ratio shows the cost of the checks and the one-at-a-time order")));
    return 0;
}
