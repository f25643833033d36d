// A git scan of 1,000 generated repositories through the store, as the settings window
// starts it: one project after another, each one's facts written into its record and its
// cache row re-read, against a shell loop running the same git commands one repository
// after another. A timer on the GUI thread measures the longest stall while the scan runs.

#include "Tavrin/Records/DecisionLedgerStore.h"
#include "Tavrin/Store/ScanStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "bench/support/BenchSupport.h"
#include "bench/support/GeneratedRepositories.h"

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
constexpr int defaultRepositories = 1000;

// Everything the store reads and writes stays in the scratch folder.
void isolateHome(const QString& root)
{
    qputenv("HOME", root.toUtf8());
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"})
        qputenv(variable, (root + QStringLiteral("/xdg")).toUtf8());
    qputenv("GIT_CONFIG_NOSYSTEM", "1");
    qputenv("GIT_AUTHOR_NAME", "Bench");
    qputenv("GIT_AUTHOR_EMAIL", "bench@example.com");
    qputenv("GIT_COMMITTER_NAME", "Bench");
    qputenv("GIT_COMMITTER_EMAIL", "bench@example.com");
}

// The longest time between two turns of the GUI thread's event loop while it runs.
class StallMeter final {
public:
    StallMeter()
    {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { m_longest = std::max(m_longest, m_clock.restart()); });
    }
    void start()
    {
        m_clock.start();
        m_timer.start();
    }
    qint64 stop()
    {
        m_timer.stop();
        return m_longest;
    }
    // Milliseconds into the measurement at which the longest stall ended.
    qint64 longestAt() const { return m_longestAt; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_running = 0;
    qint64 m_longest = 0;
    qint64 m_longestAt = 0;
};

} // namespace

int main(int argc, char** argv)
{
    using namespace tavrin;
    const QString root = bench::scratchDir();
    isolateHome(root);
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

    StallMeter stalls;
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
    return 0;
}
