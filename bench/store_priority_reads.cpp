// Reading the store's ranked project list 10,000 times at 1,000 cached projects, with the
// configuration changed every 1,000 reads (so the list is rebuilt ten times). No peer: it is set
// against this system building the list anew on every read with the same changes, which shows
// what keeping the list saves.
// Both sides sum the top priority of every read, and the sums must agree.

#include "Tavrin/Records/DecisionLedgerStore.h"
#include "Tavrin/Store/PriorityList.h"
#include "Tavrin/Store/ProjectCache.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "bench/support/BenchSupport.h"

#include <QCoreApplication>
#include <QDir>

#include <chrono>
#include <cstdio>

namespace {

const int projects = tavrin::bench::sized(1000, 50);
const int reads = tavrin::bench::sized(10000, 500);
const int readsPerChange = tavrin::bench::sized(1000, 50);
const int repeats = tavrin::bench::sized(2, 1);

std::vector<tavrin::FolderCache> cachedProjects()
{
    std::vector<tavrin::FolderCache> cache;
    for (int i = 0; i < projects; ++i) {
        tavrin::WibbeltData data;
        data.scoring.overallGemScore = i % 100;
        data.scoring.impact = (i * 7) % 100;
        data.scoring.effortToComplete = (i * 13) % 100;
        data.scoring.progress = (i * 3) % 100;
        data.git.staleDays = i % 400;
        cache.push_back({QUuid::createUuid(), QStringLiteral("project-%1").arg(i),
                         QStringLiteral("/p/project-%1").arg(i), data, true});
    }
    return cache;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace tavrin;
    bench::isolateHome(bench::scratchDir());
    QCoreApplication app(argc, argv);
    bench::header(
        QStringLiteral("%1 reads of the ranked list at %2 projects, the configuration changed every %3 reads on "
                       "both sides: the store's list kept per steering generation against a list built on every "
                       "read; best of %4 each")
            .arg(reads)
            .arg(projects)
            .arg(readsPerChange)
            .arg(repeats));

    DecisionLedgerStore ledger(QDir(bench::scratchDir()).filePath(QStringLiteral("decisions.json")));
    WibbeltStore store(ledger);
    store.setCachedFolders(cachedProjects());

    // The average hides the reads that rebuild the list (the first after each change), so those
    // are timed on their own as well.
    double rebuildingReads = 0;
    int rebuilds = 0;
    double checksum = 0;
    const auto change = [&store](int read) {
        if (read % readsPerChange == 0)
            store.changeConfig([read](WibbeltConfig& config) { config.scanIntervalHours = 24 + read; });
    };
    const double system = bench::timeBest(repeats, [&] {
        checksum = 0;
        for (int read = 0; read < reads; ++read) {
            change(read);
            const auto started = std::chrono::steady_clock::now();
            checksum += store.cache().prioritizedProjects().front().priority;
            if (read % readsPerChange == 0) {
                rebuildingReads += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
                ++rebuilds;
            }
        }
    });
    double peerChecksum = 0;
    const double peer = bench::timeBest(repeats, [&] {
        peerChecksum = 0;
        for (int read = 0; read < reads; ++read) {
            change(read);
            peerChecksum +=
                priorityList::prioritized(store.state().cachedFolders, store.state().config).front().priority;
        }
    });
    if (checksum != peerChecksum || checksum <= 0)
        bench::fail(
            QStringLiteral("the kept list's sum %1 differs from the fresh lists' %2").arg(checksum).arg(peerChecksum));
    if (store.cache().prioritizedProjects()
            != priorityList::prioritized(store.state().cachedFolders, store.state().config)
        || store.cache().prioritizedProjects().size() != size_t(projects))
        bench::fail(QStringLiteral("the kept list differs from a fresh one"));
    bench::report(QStringLiteral("store_priority_reads (%1 reads, %2 projects)").arg(reads).arg(projects), system, peer,
                  QStringLiteral("no peer: this system building the list on every read, what keeping it saves"),
                  bench::Aim::reference(QStringLiteral("at most 1 ms per read")));
    std::printf("per read: %.4f ms kept, %.4f ms built each time; a read that rebuilds: %.4f ms on average\n",
                system * 1000 / reads, peer * 1000 / reads, rebuildingReads * 1000 / rebuilds);
    return 0;
}
