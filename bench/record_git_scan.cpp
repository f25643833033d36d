// Git facts of 200 generated repositories scanned into their records through the record
// store, many at a time as the application scans, against a shell loop running the same git
// commands one repository after another. Also reports the most children seen at once.

#include "Tavrin/Records/DecisionLedgerStore.h"
#include "Tavrin/Records/GitFacts.h"
#include "Tavrin/Records/ProjectScanner.h"
#include "bench/support/BenchSupport.h"
#include "bench/support/GeneratedRepositories.h"
#include "common/ProcessRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThreadPool>
#include <QUuid>
#include <QtConcurrent>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <thread>

namespace {

constexpr int repositories = 200;
constexpr int rounds = 3;
constexpr int gatePermits = tavrin::ProcessRunner::gatePermits;

} // namespace

int main(int argc, char** argv)
{
    using namespace tavrin;
    QCoreApplication app(argc, argv);
    qputenv("GIT_CONFIG_NOSYSTEM", "1");
    qputenv("GIT_AUTHOR_NAME", "Bench");
    qputenv("GIT_AUTHOR_EMAIL", "bench@example.com");
    qputenv("GIT_COMMITTER_NAME", "Bench");
    qputenv("GIT_COMMITTER_EMAIL", "bench@example.com");

    const QString root = bench::scratchDir();
    const QStringList folders = bench::makeRepositories(QDir(root).filePath(QStringLiteral("repos")), repositories);
    std::vector<ProjectScanner::DiscoveredProject> projects;
    for (const QString& folder : folders)
        projects.push_back({QUuid::createUuid(), QDir(folder).dirName(), folder});

    DecisionLedgerStore ledger(QDir(root).filePath(QStringLiteral("decisions.json")));
    ProjectScanner scanner(ledger);
    QThreadPool pool;
    pool.setMaxThreadCount(gatePermits);

    std::atomic<bool> sampling{true};
    std::atomic<int> mostChildren{0};
    std::thread sampler([&] {
        while (sampling) {
            const int busy = gatePermits - ProcessRunner::gate().freePermits();
            mostChildren = std::max(mostChildren.load(), busy);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });

    const QString peerOutput = QDir(root).filePath(QStringLiteral("peer.out"));
    const QString script = bench::gitFactsPeerScript(folders, peerOutput);
    double system = std::numeric_limits<double>::max();
    double peer = std::numeric_limits<double>::max();
    for (int round = 0; round < rounds; ++round) {
        system = std::min(
            system, bench::timeBest(1, [&] {
                QtConcurrent::blockingMap(&pool, projects, [&](const ProjectScanner::DiscoveredProject& project) {
                    const WibbeltData record = scanner.scan(project);
                    if (!record.git.isRepo || record.git.totalCommits != 2 || record.git.localSecretFiles != 1) {
                        std::fprintf(stderr, "wrong facts for %s\n", qPrintable(project.path));
                        std::exit(1);
                    }
                });
            }));
        peer = std::min(peer, bench::timeShell(1, script));
        bench::checkGitFactsPeerOutput(peerOutput, repositories);
    }
    sampling = false;
    sampler.join();

    bench::report(QStringLiteral("record_git_scan (200 repositories, facts into .wibbelt)"), system, peer,
                  QStringLiteral("the same git commands in a /bin/sh loop"), QStringLiteral("ratio <= 1.10"));
    std::printf("most children at once: %d (limit %d)\n", mostChildren.load(), gatePermits);
    return mostChildren.load() <= gatePermits ? 0 : 1;
}
