// A git scan of 1,000 generated repositories through the store, as the settings window
// starts it: one project after another, each one's facts written into its record and its
// cache row re-read, against a shell loop running the same git commands one repository
// after another. A timer on the GUI thread measures the longest stall while the scan runs,
// and the store's change signals are counted: each one makes the views that listen re-read.

#include "Tavrin/Records/DecisionLedgerStore.h"
#include "Tavrin/Store/ScanStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "bench/support/BenchSupport.h"
#include "bench/support/GeneratedRepositories.h"
#include "bench/support/StallMeter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// The default; a smaller count on the command line serves a quick look.
const int defaultRepositories = tavrin::bench::sized(1000, 20);

} // namespace

int main(int argc, char** argv)
{
    using namespace tavrin;
    const QString root = bench::scratchDir();
    bench::isolateHome(root);
    QCoreApplication app(argc, argv);
    const int repositories = argc > 1 ? std::max(1, std::atoi(argv[1])) : defaultRepositories;
    bench::header(QStringLiteral("git scan of %1 repositories: the store (facts into .wibbelt, cache row re-read per "
                                 "project) against the same git commands in a /bin/sh loop")
                      .arg(repositories));

    const QString repos = QDir(root).filePath(QStringLiteral("repos"));
    const QStringList folders = bench::makeRepositories(repos, repositories);
    DecisionLedgerStore ledger(QDir(root).filePath(QStringLiteral("decisions.json")));
    WibbeltStore store(ledger);
    store.changeConfig([&](WibbeltConfig& config) { config.watchedFolders.push_back(WatchFolder::create(repos)); });
    QCoro::waitFor(store.rediscoverProjects());
    QCoro::waitFor(store.refreshCache());

    qint64 changes = 0;
    QObject::connect(&store, &WibbeltStore::changed, &app, [&changes] { ++changes; });
    bench::StallMeter stalls;
    stalls.start();
    const double system = bench::timeBest(1, [&] {
        store.scans().gitScanOnly();
        while (store.scans().scanTaskRunning())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    });
    const qint64 longestStall = stalls.stop();

    if (store.state().scanCompleted != repositories || store.state().cachedFolders.size() != size_t(repositories)) {
        std::fprintf(stderr, "the scan finished %lld of %d\n", store.state().scanCompleted, repositories);
        return 1;
    }
    for (const FolderCache& row : store.state().cachedFolders) {
        if (!row.data || !row.data->git.isRepo || row.data->git.totalCommits != 2
            || row.data->git.localSecretFiles != 1) {
            std::fprintf(stderr, "wrong facts for %s\n", qPrintable(row.path));
            return 1;
        }
    }

    const QString peerOutput = QDir(root).filePath(QStringLiteral("peer.out"));
    const double peer = bench::timeShell(1, bench::gitFactsPeerScript(folders, peerOutput));
    bench::checkGitFactsPeerOutput(peerOutput, repositories);

    bench::report(QStringLiteral("store_git_scan (%1 repositories through the store)").arg(repositories), system, peer,
                  QStringLiteral("the same git commands in a /bin/sh loop"), QStringLiteral("ratio <= 1.20"));
    std::printf("longest GUI-thread stall during the scan: %lld ms, %.1f s into it (aim: under 50 ms)\n", longestStall,
                double(stalls.longestAt()) / 1000);
    std::printf("store changes told during the scan: %lld for %d projects (aim: at most one per project and a few)\n",
                changes, repositories);
    return 0;
}
