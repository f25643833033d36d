// The steering rows and every slice of them over 1,000 projects with decisions, resonance
// clusters, agent sessions and a GitHub inventory: a full rebuild, and a read while nothing
// changed. The peer of the rebuild: the same rows built by a straightforward builder that looks
// every repository, name and cluster member up by a linear scan. The read has no peer: it is
// set against this system rebuilding on every read, which shows what keeping the rows saves.

#include "Tavrin/Records/DecisionLedgerStore.h"
#include "Tavrin/Steering/NameFamilies.h"
#include "Tavrin/Steering/SteeringEngine.h"
#include "Tavrin/Steering/SteeringPostSteps.h"
#include "Tavrin/Steering/SteeringRows.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "Tavrin/SteeringDigests/SteeringSlices.h"
#include "Tavrin/SteeringDigests/VerdictRows.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "bench/support/BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace {

using namespace tavrin;
using Verdict = PortfolioDecision::Verdict;

const int projects = tavrin::bench::sized(1000, 50);
// Reads per timing, the same on both sides (a rebuild per read takes milliseconds).
const int reads = tavrin::bench::sized(100, 5);
const int repeats = tavrin::bench::sized(3, 1);
// A fixed time in place of the system clock: every age below is counted back from it, so the day
// counts, and with them the proposals, come out the same on each run.
const QDateTime now = QDateTime(QDate(2025, 6, 1), QTime(12, 0), Qt::UTC);

// Everything but the ids follows from the index i. The ids are random, so both builders must be
// given the same portfolio for their rows to be compared by id. Each row gets its data, commit
// date, GitHub address and git scan stamp, because plainBuild reads these without a check.
std::vector<FolderCache> portfolio()
{
    std::vector<FolderCache> cache;
    for (int i = 0; i < projects; ++i) {
        WibbeltData data;
        data.scoring.overallGemScore = i % 100;
        // The factors keep the three scores from rising in step: project 20 gets 20, 40 and 60,
        // project 50 gets 50, 50 and 50.
        data.scoring.impact = (i * 7) % 100;
        data.scoring.progress = (i * 3) % 100;
        data.git.totalCommits = i % 50;
        // Ages run from 0 to 399 days and then start again, so project 450 was last committed to
        // 50 days before `now`.
        data.git.lastCommitDate = PortfolioDecision::iso(now.addDays(-(i % 400)));
        // Every fifth project belongs to another owner than the user name set in inputs(), which
        // gives the ownership rules both cases to decide.
        data.git.githubUrl = QStringLiteral("https://github.com/%1/project-%2")
                                 .arg(i % 5 == 0 ? QStringLiteral("octo") : QStringLiteral("fenno"))
                                 .arg(i);
        data.git.uncommittedFilesCount = i % 3;
        data.git.unpushedCommits = 0;
        data.git.stashCount = 0;
        data.git.localSecretFiles = 0;
        data.scan = ScanStatus{};
        data.scan->git = ScanStamp{PortfolioDecision::iso(now.addDays(-1)), std::nullopt, std::nullopt};
        data.favorite = i % 37 == 0 ? 5 : 0;
        if (i % 4 == 0) {
            PortfolioDecision d;
            // Only multiples of 4 get here, so i % 16 is 0, 4, 8 or 12 and the division gives 0 to
            // 3: project 20 leaves 4 and gets verdict 1. The cast relies on the enum having those
            // four values.
            d.verdict = Verdict(i % 16 / 4);
            d.reason = QStringLiteral("Decided by you");
            d.decidedAt = PortfolioDecision::iso(now.addDays(-200));
            if (d.verdict == Verdict::Park)
                d.reviewAt = PortfolioDecision::iso(now.addDays(i % 8 == 0 ? -10 : 30));
            data.decision = d;
        }
        // Name families: every tenth project has an earlier attempt "-v1".
        const QString name = i % 10 == 1 ? QStringLiteral("project-%1-v1").arg(i - 1)
                                         : QStringLiteral("project-%1").arg(i);
        // Only the display name takes part in the family: row 11 is called project-10-v1, while
        // its path and GitHub address keep the number 11. Lookups by path or by slug therefore
        // still meet a single row.
        cache.push_back({QUuid::createUuid(), name, QStringLiteral("/p/project-%1").arg(i), data, true});
    }
    return cache;
}

// Expects the cache that portfolio() made, with at least `projects` rows in index order, since
// rows are picked by position for their path, id and name.
SteeringInputs inputs(const std::vector<FolderCache>& cache)
{
    SteeringInputs in;
    in.githubUsername = QStringLiteral("fenno");
    in.claudeActivityLoaded = true;
    for (int i = 0; i < projects; ++i) {
        // One repository per project, with the same slug as in the project's address, so each
        // lookup ends in a hit and a linear scan compares i + 1 slugs for project i. Pushes repeat
        // after 300 days but commits after 400, so some pushes are newer than the last commit:
        // project 352 has a commit 352 days old and a push 52 days old.
        in.githubInventory.push_back(
            {QStringLiteral("project-%1").arg(i),
             QStringLiteral("%1/project-%2").arg(i % 5 == 0 ? QStringLiteral("octo") : QStringLiteral("fenno")).arg(i),
             {},
             false,
             i % 9 == 0,
             now.addDays(-(i % 300)),
             RepoOpenWork{i % 7 == 0 ? 1 : 0, 0, 0, i % 11}});
        // Sessions are keyed by the project's path, not by its id or name, and both builders must
        // look them up that way.
        if (i % 3 == 0)
            in.claudeActivity.insert(cache[size_t(i)].path, now.addDays(-(i % 90)));
    }
    // The bound keeps c + 2 inside the cache. With 1,000 projects c runs from 0 to 980, which
    // makes 50 clusters of three neighbours; as they start 20 apart, no project is in two of them.
    // The kinds alternate: 0 is a Duplikat cluster, 20 a MergeKandidat, 40 a Duplikat again.
    for (int c = 0; c + 3 < projects; c += 20) {
        const QUuid id = QUuid::createUuid();
        in.resonanceClusters.push_back(
            {id,
             {cache[size_t(c)].id, cache[size_t(c + 1)].id, cache[size_t(c + 2)].id},
             c % 40 == 0 ? ResonanceGroup::Kind::Duplikat : ResonanceGroup::Kind::MergeKandidat});
        // The target is the cluster's own first member, so a builder has to leave that member out
        // or it would be pointed at itself.
        in.resonanceMergeTargets.insert(id, cache[size_t(c)].displayName);
    }
    return in;
}

// Every cut the views take of the rows.
qsizetype slices(const std::vector<SteeringItem>& rows)
{
    using namespace SteeringSlices;
    // The sizes are added up so that main can compare one number for both builders; a row that is
    // in several cuts counts once in each.
    qsizetype total = 0;
    for (auto confidence : {SteeringEngine::Confidence::Klar, SteeringEngine::Confidence::Wahrscheinlich,
                            SteeringEngine::Confidence::Offen})
        total += qsizetype(pending(confidence, rows, now).size());
    total += qsizetype(dailyQueue(rows, 3, now).size() + decided(rows, now).size() + active(rows, now).size()
                       + readyToArchive(rows).size() + unscanned(rows, now).size() + stacks(rows, now).size()
                       + oldestActive(rows, 5, now).size());
    for (MainList list : {MainList::Weiter, MainList::Park, MainList::Stopp, MainList::Unentschieden})
        total += qsizetype(VerdictRows::verdictRows(rows, list, now).size());
    total += qsizetype(VerdictRows::allProjectRows(rows, QString(), {}).size());
    return total;
}

// The straightforward builder: the same rules, every lookup a linear scan.
std::vector<SteeringItem> plainBuild(const std::vector<FolderCache>& cache, const SteeringInputs& in)
{
    using namespace SteeringEngine;
    // Name families can only be told from all names together, so the members are gathered in a
    // pass of their own before any row is built.
    std::vector<FamilyMember> members;
    for (const FolderCache& row : cache)
        members.push_back({row.displayName, liveStaleDays(row.data->git.lastCommitDate, row.data->git.staleDays, now),
                           row.data->git.totalCommits});
    const auto families = duplicateTargets(members);
    // Each cluster's target found once, by a scan over the names.
    std::vector<QString> clusterTargets;
    for (const ResonanceGroup& cluster : in.resonanceClusters) {
        QString target;
        // Spaces around the name and its case don't matter for the match. A cluster without a
        // target name gives an empty string here and must match nothing, hence the isEmpty test
        // below.
        const QString named = in.resonanceMergeTargets.value(cluster.id).trimmed().toLower();
        for (const FolderCache& other : cache)
            if (!named.isEmpty() && other.displayName.toLower() == named) {
                // The row's own spelling is kept, not the lower-cased one, as it is compared with
                // displayName later. The first row of that name wins.
                target = other.displayName;
                break;
            }
        // Pushed even when empty: clusterTargets is read with the index of resonanceClusters, and
        // a skipped entry would shift all targets after it.
        clusterTargets.push_back(target);
    }
    std::vector<SteeringItem> items;
    for (const FolderCache& row : cache) {
        const WibbeltData& data = *row.data;
        Signals s;
        s.name = row.displayName;
        s.staleDays = liveStaleDays(data.git.lastCommitDate, data.git.staleDays, now);
        s.totalCommits = data.git.totalCommits;
        s.gemScore = row.gemScore();
        s.impact = row.impact();
        s.progress = row.progress();
        s.favorite = data.favorite;
        if (in.claudeActivity.contains(row.path))
            s.claudeSessionDays = wholeDays(in.claudeActivity.value(row.path), now);
        // For the cluster of projects 0, 1 and 2 with target project-0, row 0 is skipped as the
        // target itself, and rows 1 and 2 get duplicateOf = project-0. Cluster 20 is of the other
        // kind, so rows 21 and 22 get mergeCandidateInto = project-20. Were a row in two clusters
        // of one kind, the later would overwrite the earlier.
        for (size_t c = 0; c < in.resonanceClusters.size(); ++c) {
            const ResonanceGroup& cluster = in.resonanceClusters[c];
            if (clusterTargets[c].isEmpty() || clusterTargets[c] == row.displayName)
                continue;
            for (const QUuid& member : cluster.memberIds)
                if (member == row.id)
                    (cluster.kind == ResonanceGroup::Kind::Duplikat ? s.duplicateOf
                                                                    : s.mergeCandidateInto) = clusterTargets[c];
        }
        if (families.contains(row.displayName))
            s.nameFamilyOf = families.value(row.displayName);
        const auto slug = RepoOwnership::repoSlug(*data.git.githubUrl);
        s.origin = RepoOwnership::classify(RepoOwnership::remoteOwner(*data.git.githubUrl), in.githubUsername, {});
        // Points into in.githubInventory, which stays unchanged during the build. It stays null
        // without a slug or a match, and each use below tests for that.
        const InventoryRepo* repo = nullptr;
        for (const InventoryRepo& candidate : in.githubInventory)
            if (slug && candidate.slug.compare(*slug, Qt::CaseInsensitive) == 0) {
                repo = &candidate;
                break;
            }
        s.isFork = repo && repo->isFork;
        s.localWork = LocalWork::from(data.git, data.scan->git->at, now);
        // A push counts as the user's activity only in a repository of their own. The lower bound
        // of 0 covers a push stamped later than `now`, which would give negative days.
        if (repo && s.origin == RepoOrigin::OwnPersonal && repo->pushedAt)
            s.githubPushDays = std::max<qint64>(0, wholeDays(*repo->pushedAt, now));
        Proposal proposal = proposeOwn(s);
        // Comes before the review step, so that reviewDuePark starts from the capped proposal.
        if (s.origin == RepoOrigin::Foreign || s.isFork)
            proposal = capForeign(proposal, s);
        if (data.decision && data.decision->isReviewDue(now)) {
            std::optional<QDateTime> last = PortfolioDecision::date(*data.git.lastCommitDate);
            // The later of commit and push counts as last activity. A push also stands in when the
            // commit date can't be read, but again only for the user's own repositories.
            if (s.origin == RepoOrigin::OwnPersonal && repo && repo->pushedAt && (!last || *repo->pushedAt > *last))
                last = repo->pushedAt;
            const auto session = in.claudeActivity.contains(row.path) ? std::optional(in.claudeActivity.value(row.path))
                                                                      : std::nullopt;
            proposal = reviewDuePark(proposal, *data.decision, last, PortfolioDecision::date(data.scan->git->at),
                                     session, s, now);
        }
        SteeringItem item;
        item.id = row.id;
        item.name = row.displayName;
        item.proposal = proposal;
        item.decision = data.decision;
        item.staleDays = s.staleDays;
        item.openWork = repo ? repo->openWork : std::nullopt;
        items.push_back(item);
    }
    // From here on a proposal depends on the other rows too, so these steps wait until every row
    // has its first proposal. The order matters: merge targets are settled first, open work is
    // weighed on that result, and the cap on active projects sees the weighed proposals.
    std::vector<MergeRow> merge;
    for (const SteeringItem& item : items)
        merge.push_back({item.name, item.proposal, item.decision});
    const auto merged = resolveMergeTargets(merge);
    std::vector<ContinueRow> capped;
    // `merged` and `finals` are matched to the items by position alone, so no step may drop or
    // reorder rows.
    for (size_t i = 0; i < items.size(); ++i)
        capped.push_back({weighOpenWork(merged[i], items[i].openWork), items[i].decision, items[i].staleDays});
    const auto finals = capClearContinue(capped, in.maxActiveProjects);
    for (size_t i = 0; i < items.size(); ++i)
        items[i].proposal = finals[i];
    return items;
}

// The same rows with the same proposals, in the same order.
bool sameProposals(const std::vector<SteeringItem>& rows, const std::vector<SteeringItem>& others)
{
    // The sizes are compared first because this form of std::equal takes only the start of the
    // second range and would read past the end of a shorter one.
    return rows.size() == others.size()
        && std::equal(rows.begin(), rows.end(), others.begin(), [](const SteeringItem& a, const SteeringItem& b) {
               // Only id and proposal are compared; a difference in decision, stale days or open
               // work alone goes unnoticed here.
               return a.id == b.id && a.proposal == b.proposal;
           });
}

} // namespace

int main(int argc, char** argv)
{
    // Set before the application and the store exist, so that state kept under the XDG state
    // folder lands in the scratch directory and not in the user's own.
    qputenv("XDG_STATE_HOME", bench::scratchDir().toUtf8());
    QCoreApplication app(argc, argv);
    bench::header(QStringLiteral("steering rows and every slice of them at %1 projects (decisions, resonance clusters, "
                                 "agent sessions, GitHub inventory): the indexed builder against a straightforward one "
                                 "that scans for every lookup; then %2 reads with nothing changed against a rebuild "
                                 "per read")
                      .arg(projects)
                      .arg(reads));
    const std::vector<FolderCache> cache = portfolio();
    const SteeringInputs in = inputs(cache);

    // Declared outside the timed lambdas, so the results of the last repeat are still there to be
    // compared once the clocks have stopped.
    qsizetype cut = 0, plainCut = 0;
    std::vector<SteeringItem> rows, plainRows;
    const double rebuild = bench::timeBest(repeats, [&] {
        rows = SteeringRows::build(cache, in, now);
        cut = slices(rows);
    });
    const double plain = bench::timeBest(repeats, [&] {
        plainRows = plainBuild(cache, in);
        plainCut = slices(plainRows);
    });
    if (!sameProposals(rows, plainRows))
        bench::fail(QStringLiteral("the two builders disagree"));
    if (cut != plainCut)
        bench::fail(QStringLiteral("the slices differ"));
    bench::report(QStringLiteral("steering_rows rebuild (%1 projects, rows and all slices)").arg(projects), rebuild,
                  plain, QStringLiteral("a builder scanning for every lookup"),
                  bench::Aim::reference(QStringLiteral("at most 20 ms")));

    // Reads through the store's slice while its steering generation stays put.
    DecisionLedgerStore ledger(QDir(bench::scratchDir()).filePath(QStringLiteral("decisions.json")));
    WibbeltStore store(ledger);
    store.setCachedFolders(cache);
    SteeringStore& steering = store.attach<SteeringStore>();
    // The store's time is held at `now`, the time the rebuilds below are given, so no row ages
    // between the reads.
    store.setClock([] { return now; });
    steering.sources().setGitHubInventory(in.githubInventory);
    steering.sources().setResonances(in.resonanceClusters, in.resonanceMergeTargets);
    // This untimed read builds the rows once, so the timed reads find them ready. It is also the
    // one build the check after the timings allows.
    steering.rows().steeringItems();
    const std::vector<SteeringItem>* kept = nullptr;
    std::vector<SteeringItem> rebuiltRows;
    // Only the address is taken, so the timing holds the read itself and no copy of the rows. The
    // result covers all `reads` together and is divided when printed.
    const double cached = bench::timeBest(repeats, [&] {
        for (int read = 0; read < reads; ++read)
            kept = &steering.rows().steeringItems();
    });
    const double rebuilt = bench::timeBest(repeats, [&] {
        // Built from the store's own folders and inputs, not from `cache` and `in`, so that kept
        // and rebuilt rows start from the same state.
        for (int read = 0; read < reads; ++read)
            rebuiltRows = SteeringRows::build(store.state().cachedFolders, steering.sources().inputs(), now);
    });
    if (steering.rows().steeringBuilds() != 1)
        bench::fail(QStringLiteral("the cached reads rebuilt the rows"));
    if (!kept || !sameProposals(*kept, rebuiltRows))
        bench::fail(QStringLiteral("the kept rows differ from rebuilt ones"));
    bench::report(QStringLiteral("steering_rows read (%1 reads, generation unchanged)").arg(reads), cached, rebuilt,
                  QStringLiteral("no peer: this system rebuilding on every read, what the kept rows save"),
                  bench::Aim::reference(QStringLiteral("at most 0.1 ms per read")));

    // A minute passes before each read, a day in all: the rows are brought to the clock's time,
    // which a full rebuild did before. The longest read is the one that finds most rows at a
    // day's mark.
    QDateTime clock = now;
    // The store asks this lambda for the time, so moving the local `clock` forward is enough to
    // let time pass for it.
    store.setClock([&clock] { return clock; });
    const qint64 builds = steering.rows().steeringBuilds();
    std::vector<double> minutes;
    // 1,440 steps of 61 seconds make 24 hours and 24 minutes, so the clock passes every time of
    // day at least once, and with it the moment at which each row's age grows by a day.
    for (int minute = 0; minute < 24 * 60; ++minute) {
        clock = clock.addSecs(61);
        QElapsedTimer timer;
        timer.start();
        kept = &steering.rows().steeringItems();
        minutes.push_back(double(timer.nsecsElapsed()) / 1e9);
    }
    // Sorted, the last entry is the longest read and the middle one is the halfway figure printed
    // at the end.
    std::sort(minutes.begin(), minutes.end());
    const double aged = minutes.back();
    if (steering.rows().steeringBuilds() != builds)
        bench::fail(QStringLiteral("a minute on, the rows were built anew"));
    // Compares the rows after the last step with a build for that same time; the steps between are
    // timed but not compared.
    if (!sameProposals(*kept, SteeringRows::build(store.state().cachedFolders, steering.sources().inputs(), clock)))
        bench::fail(QStringLiteral("a minute on, the rows differ from rebuilt ones"));
    bench::report(QStringLiteral("steering_rows a minute on, longest of a day (%1 projects)").arg(projects), aged,
                  rebuild, QStringLiteral("the full rebuild, which ran a minute on before"),
                  bench::Aim::reference(QStringLiteral("at most 1 ms")));
    // Timings are in seconds, hence the factor 1000. The two read loops are also divided by
    // `reads`: 0.001 s for 100 reads prints as 0.01 ms. The minute figures are single reads
    // already.
    std::printf(
        "rebuild: %.3f ms (straightforward: %.3f ms); read: %.6f ms (rebuilding: %.3f ms); a minute on: %.3f ms at the "
        "longest, %.4f ms halfway\n",
        rebuild * 1000, plain * 1000, cached * 1000 / reads, rebuilt * 1000 / reads, aged * 1000,
        minutes[minutes.size() / 2] * 1000);
    return 0;
}
