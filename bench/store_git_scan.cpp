// A git scan of 1,000 generated repositories through the store, as the settings window
// starts it: one project after another, each one's facts written into its record and its
// cache row re-read, against the same work in /bin/sh (the same 11 git commands and the
// fingerprint's walk with find) at three widths: one after another; per repository the
// repository test beside the fingerprint and then its questions side by side, as the store asks
// them; and one shell per repository, as many at once (xargs -P) as the store
// runs git at most. Rounds alternate between the four. A timer on the GUI thread measures the
// longest stall while the scan runs, and the store's change signals are counted: each one
// makes the views that listen re-read.

#include "Tavrin/Records/DecisionLedgerStore.h"
#include "Tavrin/Store/ProjectCache.h"
#include "Tavrin/Store/ScanStore.h"
#include "Tavrin/Store/WatchFolders.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "bench/support/BenchSupport.h"
#include "bench/support/GeneratedRepositories.h"
#include "bench/support/StallMeter.h"
#include "common/GitRequest.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

// The default; a smaller count on the command line serves a quick look.
const int defaultRepositories = tavrin::bench::sized(1000, 20);
const int rounds = tavrin::bench::sized(3, 1);
// The questions the scan asks of one repository side by side after the repository test
// (GitFacts' analyzeGit): the most git processes the store runs at once.
constexpr int storeWidth = 8;

// Fails unless the scan finished every repository with its facts.
void checkScan(const tavrin::WibbeltStore& store, int repositories)
{
    using namespace tavrin;
    if (store.state().scanCompleted != repositories || store.state().cachedFolders.size() != size_t(repositories))
        bench::fail(QStringLiteral("the scan finished %1 of %2").arg(store.state().scanCompleted).arg(repositories));
    for (const FolderCache& row : store.state().cachedFolders) {
        if (!row.data || !row.data->git.isRepo || row.data->git.totalCommits != 2
            || row.data->git.localSecretFiles != 1)
            bench::fail(QStringLiteral("wrong facts for %1").arg(row.path));
    }
}

// Every git the launcher started in a round, by kind, per repository; the probes of the system
// configuration file by count, as they are made once for the program and not per repository.
void printStarts(int round, const tavrin::GitRequest::Starts& before, const tavrin::GitRequest::Starts& after,
                 int repositories)
{
    const auto perRepository = [&](qint64 count) { return double(count) / repositories; };
    QString runs;
    for (auto it = after.runs.cbegin(); it != after.runs.cend(); ++it)
        if (const qint64 made = it.value() - before.runs.value(it.key()); made > 0)
            runs += QStringLiteral("%1%2 %3")
                        .arg(runs.isEmpty() ? QString() : QStringLiteral(", "))
                        .arg(it.key())
                        .arg(perRepository(made), 0, 'f', 1);
    const qint64 allRuns = after.allRuns() - before.allRuns();
    const qint64 listings = after.driverListings - before.driverListings;
    const qint64 submodules = after.submoduleListings - before.submoduleListings;
    const qint64 probes = after.systemProbes - before.systemProbes;
    std::printf("round %d: the launcher started %.1f gits a repository: %.1f runs asked for (%s), %.1f filter driver "
                "listings (config --get-regexp), %.1f submodule listings (ls-files --stage); and %lld probes of the "
                "system configuration file (config --system --edit) in all\n",
                round, perRepository(allRuns + listings + submodules + probes), perRepository(allRuns),
                qPrintable(runs), perRepository(listings), perRepository(submodules), static_cast<long long>(probes));
}

} // namespace

int main(int argc, char** argv)
{
    using namespace tavrin;
    const QString root = bench::scratchDir();
    bench::isolateHome(root);
    QCoreApplication app(argc, argv);
    const int repositories = argc > 1 ? std::max(1, std::atoi(argv[1])) : defaultRepositories;
    bench::header(QStringLiteral("git scan of %1 repositories: the store (facts into .wibbelt, cache row re-read per "
                                 "project, one repository at a time: its test beside the fingerprint, then its %2 "
                                 "questions side by side) against the same work in /bin/sh (the same 11 git commands, "
                                 "the fingerprint's walk by find): one after another, per repository side by side (& "
                                 "and wait), and %2 repositories at once (xargs -P %2). Best of %3 alternating rounds")
                      .arg(repositories)
                      .arg(storeWidth)
                      .arg(rounds));

    const QString repos = QDir(root).filePath(QStringLiteral("repos"));
    const QStringList folders = bench::makeRepositories(repos, repositories);
    DecisionLedgerStore ledger(QDir(root).filePath(QStringLiteral("decisions.json")));
    WibbeltStore store(ledger);
    store.changeConfig([&](WibbeltConfig& config) { config.watchedFolders.push_back(WatchFolder::create(repos)); });
    QCoro::waitFor(store.folders().rediscoverProjects());
    QCoro::waitFor(store.cache().refreshCache());

    qint64 changes = 0;
    QObject::connect(&store, &WibbeltStore::changed, &app, [&changes] { ++changes; });
    const QString peerOutput = QDir(root).filePath(QStringLiteral("peer.out"));
    // The peer does what the store's scan does per repository: the fingerprint beside the repository
    // test, then the questions.
    constexpr auto work = bench::ScanWork::factsAndFingerprint;
    const QString serialScript = bench::gitFactsPeerScript(folders, peerOutput, work);
    const QString sideBySideScript = bench::gitFactsSideBySidePeerScript(folders, peerOutput, work);
    const QString parallelScript = bench::gitFactsParallelPeerScript(folders, peerOutput, storeWidth, work);
    double system = std::numeric_limits<double>::max();
    double serial = system;
    double sideBySide = system;
    double parallel = system;
    qint64 leastStall = std::numeric_limits<qint64>::max();
    qint64 mostStall = 0;
    qint64 mostWork = 0;
    qint64 changesPerScan = std::numeric_limits<qint64>::max();
    // The first round pays what later rounds find kept (the program's start pays it too).
    double firstSystem = 0;
    double firstSideBySide = 0;
    for (int round = 0; round < rounds; ++round) {
        const qint64 changesBefore = changes;
        const GitRequest::Starts startsBefore = GitRequest::starts();
        bench::StallMeter stalls;
        stalls.start();
        const double scanned = bench::timeBest(1, [&] {
            store.scans().gitScanOnly();
            while (store.scans().scanTaskRunning())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        });
        system = std::min(system, scanned);
        const qint64 stall = stalls.stop();
        std::printf("round %d: longest GUI-thread stall %lld ms, %.1f s into the scan; longest stretch of GUI-thread "
                    "processor time %lld ms\n",
                    round + 1, stall, double(stalls.longestAt()) / 1000, stalls.longestWork());
        leastStall = std::min(leastStall, stall);
        mostStall = std::max(mostStall, stall);
        mostWork = std::max(mostWork, stalls.longestWork());
        changesPerScan = std::min(changesPerScan, changes - changesBefore);
        checkScan(store, repositories);
        printStarts(round + 1, startsBefore, GitRequest::starts(), repositories);

        serial = std::min(serial, bench::timeShell(1, serialScript));
        bench::checkGitFactsPeerOutput(peerOutput, repositories, work);
        const double peerSideBySide = bench::timeShell(1, sideBySideScript);
        sideBySide = std::min(sideBySide, peerSideBySide);
        if (round == 0) {
            firstSystem = scanned;
            firstSideBySide = peerSideBySide;
        }
        bench::checkGitFactsPeerOutput(peerOutput, repositories, work);
        parallel = std::min(parallel, bench::timeShell(1, parallelScript));
        bench::checkGitFactsPeerOutput(peerOutput, repositories, work);
    }

    const QString name = QStringLiteral("store_git_scan (%1 repositories through the store)").arg(repositories);
    bench::report(name, system, serial, QStringLiteral("the same work in a /bin/sh loop"),
                  bench::Aim::ratioAtMost(1.20));
    bench::report(name, system, sideBySide,
                  QStringLiteral("the same work, per repository %1 side by side").arg(storeWidth),
                  bench::Aim::ratioAtMost(1.20, QStringLiteral("the same width")));
    bench::report(name + QStringLiteral(", first round"), firstSystem, firstSideBySide,
                  QStringLiteral("the same work, per repository %1 side by side, its first round").arg(storeWidth),
                  bench::Aim::reference(QStringLiteral("what a start pays; the best rounds hold the aim")));
    bench::report(name, system, parallel, QStringLiteral("the same work, xargs -P %1").arg(storeWidth),
                  bench::Aim::reference(QStringLiteral("none; the peer keeps %1 running all along, the store only "
                                                       "between the repository tests")
                                            .arg(storeWidth)));
    // On a busy machine a stall also holds the time the thread waited for a processor.
    std::printf(
        "longest GUI-thread stall during a scan: %lld ms in the best round, %lld ms in the worst (for reference: under "
        "50 ms); longest stretch of GUI-thread processor time %lld ms\n",
        leastStall, mostStall, mostWork);
    std::printf(
        "store changes told during a scan: %lld for %d projects (for reference: at most one per project and a few)\n",
        changesPerScan, repositories);
    return 0;
}
