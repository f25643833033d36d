// Git facts of 200 generated repositories scanned into their records through the record
// store, 32 at a time (the gate's width) as the application scans, against the same git
// commands in /bin/sh: one repository after another, and 32 repositories at once through
// xargs -P. Rounds alternate between the three. Also reports the most children seen at once.

#include "Tavrin/Records/DecisionLedgerStore.h"
#include "Tavrin/Records/GitFacts.h"
#include "Tavrin/Records/ProjectScanner.h"
#include "bench/support/BenchSupport.h"
#include "bench/support/GeneratedRepositories.h"
#include "common/ProcessRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QThreadPool>
#include <QUuid>
#include <QtConcurrent>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <limits>
#include <thread>

namespace {

const int repositories = tavrin::bench::sized(200, 10);
const int rounds = tavrin::bench::sized(3, 1);
// Taken from the runner itself, so the thread pool, the width of the parallel peer and the limit
// checked at the end follow one number.
constexpr int gatePermits = tavrin::ProcessRunner::gatePermits;

} // namespace

int main(int argc, char** argv)
{
    using namespace tavrin;
    const QString root = bench::scratchDir();
    bench::isolateHome(root);
    QCoreApplication app(argc, argv);
    bench::header(
        QStringLiteral(
            "record_git_scan: git facts of %1 repositories, %2 at once: the record store runs the git commands of "
            "each through the gated runner (after the repository test all at once), parses them and writes each "
            "record; the peers run the same git commands in /bin/sh, one repository after another and %2 at once "
            "(xargs -P %2), writing their output to one file. Best of %3 alternating rounds each")
            .arg(repositories)
            .arg(gatePermits)
            .arg(rounds));
    const QStringList folders = bench::makeRepositories(QDir(root).filePath(QStringLiteral("repos")), repositories);
    // The ids are made once, before the rounds, so each round scans the same projects under the
    // same ids.
    std::vector<ProjectScanner::DiscoveredProject> projects;
    for (const QString& folder : folders)
        projects.push_back({QUuid::createUuid(), QDir(folder).dirName(), folder});

    DecisionLedgerStore ledger(QDir(root).filePath(QStringLiteral("decisions.json")));
    ProjectScanner scanner(ledger);
    QThreadPool pool;
    // A pool of its own, as the global one is sized by the processor count: on a machine with 8
    // cores it would scan 8 projects at once and leave most of the gate's permits unused.
    pool.setMaxThreadCount(gatePermits);

    std::atomic<bool> sampling{true};
    std::atomic<int> mostChildren{0};
    std::thread sampler([&] {
        while (sampling) {
            // Permits in use are counted as running children: with 32 permits and 5 free, 27 are
            // busy. A peak shorter than the pause between two samples can be missed, so the figure
            // is the most that was seen.
            const int busy = gatePermits - ProcessRunner::gate().freePermits();
            // This thread is the sole writer, so a separate load and store lose nothing; the
            // atomic is there for the reads in main.
            mostChildren = std::max(mostChildren.load(), busy);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });

    const QString peerOutput = QDir(root).filePath(QStringLiteral("peer.out"));
    const QString script = bench::gitFactsPeerScript(folders, peerOutput);
    const QString parallelScript = bench::gitFactsParallelPeerScript(folders, peerOutput, gatePermits);
    // The largest value gives way to the first round's time, whatever that is.
    double system = std::numeric_limits<double>::max();
    double peer = std::numeric_limits<double>::max();
    double parallelPeer = std::numeric_limits<double>::max();
    // Each round times all three in turn, so a slow spell of the machine does not fall on one side
    // alone; the best time of each is kept.
    for (int round = 0; round < rounds; ++round) {
        system = std::min(
            system, bench::timeBest(1, [&] {
                // Returns once every project has been scanned, so the time covers the whole set.
                // The threads share one scanner.
                QtConcurrent::blockingMap(&pool, projects, [&](const ProjectScanner::DiscoveredProject& project) {
                    const WibbeltData record = scanner.scan(project);
                    // Each generated repository is expected to give these facts. Checking them
                    // within the run keeps a scan that failed early from passing as a fast one.
                    if (!record.git.isRepo || record.git.totalCommits != 2 || record.git.localSecretFiles != 1
                        || record.git.currentBranch != QStringLiteral("main") || !record.git.githubUrl)
                        bench::fail(QStringLiteral("wrong facts for %1").arg(project.path));
                });
            }));
        peer = std::min(peer, bench::timeShell(1, script));
        // Both scripts are given the same output file, so this one's result is checked before the
        // parallel script runs.
        bench::checkGitFactsPeerOutput(peerOutput, repositories);
        parallelPeer = std::min(parallelPeer, bench::timeShell(1, parallelScript));
        bench::checkGitFactsPeerOutput(peerOutput, repositories);
    }
    // The flag ends the loop and join waits for the last sample. Both come before the result is
    // read, and a thread still joinable when destroyed would end the program.
    sampling = false;
    sampler.join();

    // The aim is a share of the peer's time: if the loop takes 10 s, the scan should take 3 s at
    // most.
    bench::report(QStringLiteral("record_git_scan (200 repositories, facts into .wibbelt)"), system, peer,
                  QStringLiteral("the same git commands in a /bin/sh loop"), bench::Aim::ratioAtMost(0.30));
    bench::report(
        QStringLiteral("record_git_scan (200 repositories, %1 at once on both sides)").arg(gatePermits), system,
        parallelPeer, QStringLiteral("the same git commands, xargs -P %1").arg(gatePermits),
        bench::Aim::reference(QStringLiteral("none; what the system adds above the machine's bound at this width")));
    std::printf("most children at once: %d (limit %d)\n", mostChildren.load(), gatePermits);
    // The exit code tells whether the samples stayed within the gate's limit; the times do not
    // enter into it.
    return mostChildren.load() <= gatePermits ? 0 : 1;
}
