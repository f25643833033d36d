// Git facts of 200 generated repositories scanned into their records through the record
// store, many at a time as the application scans, against a shell loop running the same git
// commands one repository after another. Also reports the most children seen at once.

#include "Tavrin/Records/GitFacts.h"
#include "Tavrin/Records/ProjectScanner.h"
#include "Tavrin/Steering/DecisionLedgerStore.h"
#include "bench/support/BenchSupport.h"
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

void runOrDie(const QString& program, const QStringList& arguments, const QString& folder)
{
    const auto result = tavrin::ProcessRunner::run({.program = program, .arguments = arguments, .folder = folder});
    if (!result.succeeded()) {
        std::fprintf(stderr, "%s %s failed: %s\n", qPrintable(program), qPrintable(arguments.join(' ')),
                     qPrintable(result.errorOutput));
        std::exit(1);
    }
}

// Repositories with two commits, an "origin" remote address and an ignored secret file.
QStringList makeRepositories(const QString& root)
{
    QStringList folders;
    for (int i = 0; i < repositories; ++i) {
        const QString folder = QDir(root).filePath(QStringLiteral("repo-%1").arg(i, 3, 10, QLatin1Char('0')));
        QDir().mkpath(folder);
        QFile ignore(folder + "/.gitignore");
        ignore.open(QIODevice::WriteOnly);
        ignore.write(".env\n");
        ignore.close();
        QFile secret(folder + "/.env");
        secret.open(QIODevice::WriteOnly);
        secret.write("KEY=1\n");
        secret.close();
        const QString script = QStringLiteral(
                                   "git init -q -b main && git add .gitignore && git commit -q -m first && "
                                   "echo x > a.txt && git add a.txt && git commit -q -m 'second|with bar' && "
                                   "git remote add origin git@github.com:owner/repo-%1.git")
                                   .arg(i);
        runOrDie(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script}, folder);
        folders << folder;
    }
    return folders;
}

QString shellQuoted(const QString& text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("'\\''")) + QLatin1Char('\'');
}

// The same command lines, one after another, in /bin/sh; it stops at the first failing
// command, and its output goes to `outputFile` for checkPeerOutput.
QString peerScript(const QStringList& folders, const QString& outputFile)
{
    QStringList secretQuery;
    for (const QString& argument : tavrin::GitFacts::secretFileQuery())
        secretQuery << shellQuoted(argument);
    QString script = QStringLiteral("set -e; for d in");
    for (const QString& folder : folders)
        script += QLatin1Char(' ') + shellQuoted(folder);
    script += QStringLiteral(
        "; do git -C \"$d\" rev-parse --git-dir; git -C \"$d\" log -1 --format='%ct|%s|%an'; "
        "git -C \"$d\" rev-list --count HEAD; git -C \"$d\" status --porcelain; "
        "git -C \"$d\" rev-parse --abbrev-ref HEAD; git -C \"$d\" remote get-url origin; "
        "git -C \"$d\" rev-list --count HEAD --branches --not --remotes; git -C \"$d\" stash list; "
        "git -C \"$d\" ");
    script += secretQuery.join(QLatin1Char(' '));
    script += QStringLiteral("; done >") + shellQuoted(outputFile);
    return script;
}

// Every repository's facts in the peer's output: two commits, the branch, the remote, the
// ignored secret file.
void checkPeerOutput(const QString& outputFile)
{
    QFile file(outputFile);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "peer wrote no output\n");
        std::exit(1);
    }
    const QList<QByteArray> lines = file.readAll().split('\n');
    const auto count = [&](const QByteArray& wanted) { return std::count(lines.begin(), lines.end(), wanted); };
    const auto remotes = std::count_if(lines.begin(), lines.end(),
                                       [](const QByteArray& line) { return line.startsWith("git@github.com:owner/"); });
    if (count("2") != 2 * repositories || count("main") != repositories || count(".env") != repositories
        || remotes != repositories) {
        std::fprintf(stderr, "peer output lacks facts\n");
        std::exit(1);
    }
}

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
    const QStringList folders = makeRepositories(QDir(root).filePath(QStringLiteral("repos")));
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
    const QString script = peerScript(folders, peerOutput);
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
        checkPeerOutput(peerOutput);
    }
    sampling = false;
    sampler.join();

    bench::report(QStringLiteral("record_git_scan (200 repositories, facts into .wibbelt)"), system, peer,
                  QStringLiteral("the same git commands in a /bin/sh loop"), QStringLiteral("ratio <= 1.10"));
    std::printf("most children at once: %d (limit %d)\n", mostChildren.load(), gatePermits);
    return mostChildren.load() <= gatePermits ? 0 : 1;
}
