// Mapping a Cloudflare snapshot to 500 projects of 40 subfolders each: the store's mapping
// (Wrangler files of each project and its subfolders, served hosts, Pages names) run off the
// GUI thread, against find looking for the same file names two levels down in every project.
// The longest stall of the GUI thread during the mapping is reported beside the ratio.

#include "Tavrin/Cloudflare/CloudflareStore.h"
#include "Tavrin/Records/DecisionLedgerStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "bench/support/BenchSupport.h"
#include "bench/support/StallMeter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <QCoro/QCoroTask>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

const int projects = tavrin::bench::sized(500, 20);
// Must stay at 8 or more: makeProjects writes into s07, the eighth folder counted from s00, and
// write() creates no folders. The smaller of the two sizes just reaches it.
const int subfolders = tavrin::bench::sized(40, 8);
const int rounds = tavrin::bench::sized(5, 1);
constexpr qint64 stallLimitMs = 50;

// The parent folder has to exist, since opening a QFile creates the file but not its path. A short
// write counts as a failure too.
void write(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        tavrin::bench::fail(QStringLiteral("cannot write %1").arg(path));
}

// Every third project serves www.site<N>.com (a CNAME file), every fifth deploys the Worker
// w<N> from its subfolder s07.
std::vector<tavrin::FolderCache> makeProjects(const QString& root, tavrin::Cloudflare::Snapshot& snapshot)
{
    std::vector<tavrin::FolderCache> rows;
    // Counting starts at 0, so project 0 gets both files, as does each multiple of 15. With 500
    // projects that makes 167 zones and 100 Workers, 267 files in all; with 20 it makes 7 and 4.
    for (int n = 0; n < projects; ++n) {
        const QString path = QStringLiteral("%1/p%2").arg(root).arg(n, 3, 10, QLatin1Char('0'));
        for (int s = 0; s < subfolders; ++s)
            QDir().mkpath(QStringLiteral("%1/s%2").arg(path).arg(s, 2, 10, QLatin1Char('0')));
        if (n % 3 == 0) {
            write(path + QStringLiteral("/CNAME"), QStringLiteral("www.site%1.com\n").arg(n).toUtf8());
            snapshot.zones.push_back({.id = QStringLiteral("z%1").arg(n), .name = QStringLiteral("site%1.com").arg(n)});
        }
        if (n % 5 == 0) {
            write(path + QStringLiteral("/s07/wrangler.toml"), QStringLiteral("name = \"w%1\"\n").arg(n).toUtf8());
            snapshot.workers.push_back({.name = QStringLiteral("w%1").arg(n)});
        }
        rows.push_back({.id = QUuid::createUuid(), .displayName = QFileInfo(path).fileName(), .path = path});
    }
    return rows;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace tavrin;
    const QString scratch = bench::scratchDir();
    bench::isolateHome(scratch);
    QCoreApplication app(argc, argv);
    bench::header(QStringLiteral("cloudflare_mapping: the store maps a snapshot to %1 projects of %2 subfolders "
                                 "(Wrangler files in each project and subfolder, served hosts, Pages names) on the I/O "
                                 "pool; the peer is find looking for the same file names two levels down in every "
                                 "project. Best of %3 alternating rounds each")
                      .arg(projects)
                      .arg(subfolders)
                      .arg(rounds));

    const QString dev = QDir(scratch).filePath(QStringLiteral("dev"));
    Cloudflare::Snapshot snapshot;
    snapshot.at = QDateTime::currentDateTimeUtc();
    snapshot.days = 7;
    std::vector<FolderCache> rows = makeProjects(dev, snapshot);
    // The snapshot goes to the file first, for loadCloudflare to read; the copy kept here supplies
    // the expected counts at the end.
    if (!Cloudflare::write(CloudflareStore::snapshotFile(), snapshot))
        bench::fail(QStringLiteral("cannot write the snapshot"));

    DecisionLedgerStore ledger(QDir(scratch).filePath(QStringLiteral("decisions.json")));
    WibbeltStore store(ledger);
    store.setCachedFolders(std::move(rows));
    CloudflareStore cloudflare(store);
    cloudflare.loadCloudflare();
    // An untimed first mapping keeps first-run costs out of the rounds. waitFor spins an event
    // loop until the task ends, so this thread goes on handling events while it waits.
    QCoro::waitFor(cloudflare.mapCloudflare());

    const QString peerCommand = QStringLiteral(
                                    "find '%1'/*/ -maxdepth 2 \\( -name wrangler.toml -o -name wrangler.json -o -name "
                                    "wrangler.jsonc -o -name CNAME \\) | wc -l")
                                    .arg(dev);
    double system = std::numeric_limits<double>::max();
    double peer = std::numeric_limits<double>::max();
    qint64 longestStall = 0;
    QByteArray found;
    for (int round = 0; round < rounds; ++round) {
        // A fresh meter each round, stopped before find starts, so that waiting for the peer does
        // not count as a stall.
        bench::StallMeter stalls;
        stalls.start();
        // Times keep the minimum over the rounds, the stall keeps the maximum: one bad stall in
        // any round is enough to fail the run.
        system = std::min(system, bench::timeBest(1, [&] { QCoro::waitFor(cloudflare.mapCloudflare()); }));
        longestStall = std::max(longestStall, stalls.stop());
        peer = std::min(peer, bench::timeShell(1, peerCommand, &found));
    }
    const std::size_t zones = cloudflare.mapping().zoneProjects.size();
    const std::size_t workers = cloudflare.mapping().workerProjects.size();
    // Each generated file stands for exactly one zone or one Worker, so find's count must equal
    // their sum, 267 for 500 projects. Output that is no number converts to 0 and fails too, as
    // project 0 always adds two files.
    if (zones != snapshot.zones.size() || workers != snapshot.workers.size()
        || found.trimmed().toLongLong() != qint64(zones + workers))
        bench::fail(QStringLiteral("mapped %1 zones and %2 Workers, find found %3 files")
                        .arg(zones)
                        .arg(workers)
                        .arg(QString::fromUtf8(found.trimmed())));
    bench::report(QStringLiteral("cloudflare_mapping (%1 projects of %2 subfolders)").arg(projects).arg(subfolders),
                  system, peer, QStringLiteral("find -maxdepth 2 for the same names"), bench::Aim::ratioAtMost(1.20));
    std::printf("longest GUI stall during the mapping: %lld ms (for reference: under %lld ms)\n",
                static_cast<long long>(longestStall), static_cast<long long>(stallLimitMs));
    // The limit itself already fails: 49 ms passes, 50 ms does not. The figures are printed first,
    // so they can be read even when this check fails.
    if (longestStall >= stallLimitMs)
        bench::fail(QStringLiteral("the GUI thread stalled %1 ms").arg(longestStall));
    return 0;
}
