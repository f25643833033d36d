// The offer scan over a generated home of 200 projects with build folders, 20 agent worktrees
// and caches, against find listing the same leftover folder names (pruned at each hit) and
// du -sk of every hit, over the same tree, and the one git status of each worktree the scan
// must ask (whether it holds unsaved work or local files: no file says so), one after another.
// Rounds alternate between the two; the scan must offer every worktree, the peer must measure
// every project's folders.

#include "Tavrin/DevSpace/OfferScan.h"
#include "bench/support/BenchSupport.h"
#include "bench/support/CpuClock.h"
#include "bench/support/GeneratedRepositories.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <limits>

namespace {

const int rounds = tavrin::bench::sized(3, 1);
const int projects = tavrin::bench::sized(200, 20);
const int worktrees = tavrin::bench::sized(20, 4);

void writeBytes(const QString& path, qint64 bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(bytes, 'x')) != bytes)
        tavrin::bench::fail(QStringLiteral("cannot write %1").arg(path));
}

void git(const QString& folder, const QStringList& arguments)
{
    QProcess run;
    run.setWorkingDirectory(folder);
    run.start(QStringLiteral("git"), arguments);
    if (!run.waitForFinished(60000) || run.exitCode() != 0)
        tavrin::bench::fail(QStringLiteral("git %1 failed in %2").arg(arguments.join(u' '), folder));
}

// Each project: an ignore file committed, node_modules of 1.2 MB, a build folder of 1.1 MB and
// __pycache__ two levels down; every tenth one gains a worktree beside it.
QStringList makeHome(const QString& root, QStringList& agentWorktrees)
{
    const QStringList repos = tavrin::bench::makeRepositories(root, projects);
    for (int i = 0; i < repos.size(); ++i) {
        const QString& repo = repos[i];
        writeBytes(repo + QStringLiteral("/.gitignore"), 0);
        QFile ignore(repo + QStringLiteral("/.gitignore"));
        ignore.open(QIODevice::WriteOnly);
        ignore.write("node_modules/\nbuild/\n__pycache__/\n");
        ignore.close();
        git(repo, {QStringLiteral("add"), QStringLiteral(".gitignore")});
        git(repo, {QStringLiteral("commit"), QStringLiteral("-q"), QStringLiteral("-m"), QStringLiteral("ignore")});
        writeBytes(repo + QStringLiteral("/node_modules/pkg/index.js"), 1'200'000);
        writeBytes(repo + QStringLiteral("/build/out.o"), 1'100'000);
        writeBytes(repo + QStringLiteral("/src/lib/__pycache__/m.pyc"), 4096);
        writeBytes(repo + QStringLiteral("/src/lib/m.py"), 100);
        if (i % (projects / worktrees) == 0) {
            agentWorktrees << repo + QStringLiteral("-agent");
            git(repo,
                {QStringLiteral("worktree"), QStringLiteral("add"), QStringLiteral("-q"), QStringLiteral("-b"),
                 QStringLiteral("agent"), agentWorktrees.last()});
        }
    }
    return repos;
}

} // namespace

int main()
{
    using namespace tavrin;
    const QString scratch = bench::scratchDir();
    bench::isolateHome(scratch);
    const QString root = scratch + QStringLiteral("/code");
    QStringList agentWorktrees;
    const QStringList repos = makeHome(root, agentWorktrees);
    qputenv("TAVRIN_TOOL_PATH", "/usr/bin:/bin");
    // The temporary folders looked at are the scratch folder's own, not the machine's.
    QDir().mkpath(scratch + QStringLiteral("/tmp"));
    qputenv("TMPDIR", QFile::encodeName(scratch + QStringLiteral("/tmp")));

    OfferScan::ScanInput input{{root}, {}, {}};
    for (const QString& repo : repos)
        // The disk map's size: large enough that every project is looked at.
        input.projects.push_back({repo, QFileInfo(repo).fileName(), std::nullopt, false, false, 400'000'000});
    const QString names = QStringLiteral("-name node_modules -o -name build -o -name __pycache__");
    // The scan's own question of each worktree, with its arguments.
    QString statuses;
    for (const QString& worktree : agentWorktrees)
        statuses += QStringLiteral(
                        " && git -C '%1' status --porcelain -z --ignored --untracked-files=normal > /dev/null")
                        .arg(worktree);
    const QString peerCommand =
        QStringLiteral("find '%1' -mindepth 2 -maxdepth 4 -type d \\( %2 \\) -prune -print0 | xargs -0 du -sk%3")
            .arg(root, names, statuses);
    bench::header(
        QStringLiteral(
            "offer_scan: the system runs the whole offer scan: the worktree list and one git status per worktree (its "
            "other facts read from git's files; each git run with the launcher's listings of the filter drivers and "
            "submodules, which a linked worktree's keyless configuration asks afresh every time), the 150 largest of "
            "the 200 projects (the scan's cap) each walked to "
            "depth 3 and sized in-process until it holds enough for an offer, with one git ls-files of its ignored "
            "folders only for a project that does (none here: each holds about 2.3 MB against the disk map's 400 MB, "
            "as when the map is older than a clean-up; where the map is right, every project looked at holds 300 MB or "
            "more, so each is walked to 50 MB and then asked as before), and the "
            "machine-wide finders (the process table and the package database's file lists only for applications of "
            "200 MB or more). The peer is "
            "find for the same folder names over all 200 projects plus du -sk of the hits, then the same git status in "
            "each of the 20 worktrees one after another, with no other git and no checks. "
            "Leftovers here are too small for a build-files offer (1.2 and 1.1 MB), so the work is the scan's and the "
            "peer's alone. Best of %1 alternating rounds each")
            .arg(rounds));
    double system = std::numeric_limits<double>::max();
    double peer = std::numeric_limits<double>::max();
    double systemCpu = std::numeric_limits<double>::max();
    double peerCpu = std::numeric_limits<double>::max();
    std::vector<DiskOffer> offers;
    QByteArray peerOutput;
    for (int round = 0; round < rounds; ++round) {
        const double before = bench::cpuSeconds();
        system = std::min(system, bench::timeBest(1, [&] {
                              offers = OfferScan::scan(input, QDateTime::currentDateTimeUtc(), scratch);
                          }));
        const double between = bench::cpuSeconds();
        peer = std::min(peer, bench::timeShell(1, peerCommand, &peerOutput));
        systemCpu = std::min(systemCpu, between - before);
        peerCpu = std::min(peerCpu, bench::cpuSeconds() - between);
    }
    const auto worktreeOffers = std::count_if(
        offers.begin(), offers.end(), [](const DiskOffer& offer) { return offer.kind == DiskOffer::Kind::worktree; });
    if (worktreeOffers != worktrees)
        bench::fail(QStringLiteral("%1 worktree offers, not %2").arg(worktreeOffers).arg(worktrees));
    const auto peerHits = peerOutput.count('\n');
    if (peerHits < projects * 2)
        bench::fail(QStringLiteral("the peer found %1 folders").arg(peerHits));
    bench::report(QStringLiteral("offer_scan (200 projects, 20 worktrees)"), system, peer,
                  QStringLiteral("find for the leftover names | xargs du -sk, a git status per worktree, no checks"),
                  bench::Aim::ratioAtMost(1.00));
    bench::reportCpu(QStringLiteral("offer_scan (200 projects, 20 worktrees)"), systemCpu, peerCpu);
    return 0;
}
