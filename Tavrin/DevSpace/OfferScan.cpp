/*
 * Builds the list of offers for one pass. scan() reads the processes' working folders once, then
 * lets three groups run side by side: worktrees, project folders and machine-wide finders. Each
 * group fills its own vector; only after all have ended are they filtered and joined, so the order
 * of the groups doesn't depend on which finished first. Worktree offers decide which build-file
 * offers are dropped, and offers without bytes go last.
 */
#include "Tavrin/DevSpace/OfferScan.h"

#include "Tavrin/DevSpace/AppOffers.h"
#include "Tavrin/DevSpace/DiskUsage.h"
#include "Tavrin/DevSpace/DockerOffers.h"
#include "Tavrin/DevSpace/ModelOffers.h"
#include "Tavrin/DevSpace/ParallelLooks.h"
#include "Tavrin/DevSpace/SessionLogOffers.h"
#include "Tavrin/DevSpace/ToolOffers.h"
#include "common/Concurrently.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace tavrin::OfferScan {

namespace {

// Takes `from` by value and empties it by moving, so a caller passes a temporary or gives its
// vector up with std::move.
void append(std::vector<DiskOffer>& to, std::vector<DiskOffer> from)
{
    std::move(from.begin(), from.end(), std::back_inserter(to));
}

// These are candidates only: the entries of a watch folder include plain files and hidden ones,
// and a project "/w/a" below the watch folder "/w" is listed twice.
QStringList repositoryList(const ScanInput& input)
{
    QStringList repos;
    for (const ProjectOffers::ProjectInput& project : input.projects)
        repos.append(project.path);
    for (const QString& watch : input.watchFolders)
        for (const QString& entry : QDir(watch).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            repos.append(watch + u'/' + entry);
    return repos;
}

std::vector<DiskOffer> worktreeOffers(const ScanInput& input, const std::vector<ProcessFacts::OpenFolder>& processes,
                                      const QDateTime& now, const QString& home, std::stop_token stop)
{
    // Keyed by repository path; if a path occurs twice among the projects, its first entry
    // decides.
    QHash<QString, bool> own;
    for (const ProjectOffers::ProjectInput& project : input.projects)
        if (!own.contains(project.path))
            own.insert(project.path, !project.foreign);
    const std::vector<Worktrees::Pair> pairs = Worktrees::list(repositoryList(input), input.watchFolders);
    // Each worktree's facts are up to eleven short git runs: a few worktrees are asked at once.
    const std::vector<Worktrees::Verdict> verdicts = ParallelLooks::map(pairs, [&](const Worktrees::Pair& pair) {
        const bool session = ProcessFacts::sessionInside(pair.path, input.openSessions);
        return Worktrees::verdict(Worktrees::facts(pair.path, pair.main, session, processes, home, stop), now);
    });
    QStringList folders;
    for (const Worktrees::Pair& pair : pairs)
        folders.append(pair.path);
    const QHash<QString, qint64> sizes = DiskUsage::sizes(folders, stop);
    std::vector<DiskOffer> offers;
    // Index i fits both lists because ParallelLooks::map keeps the order of `pairs`. A main
    // repository that is not among the projects counts as not own, and a folder without a size
    // gets 0.
    for (std::size_t i = 0; i < pairs.size(); ++i)
        offers.push_back(
            worktreeOffer(pairs[i], verdicts[i], sizes.value(pairs[i].path, 0), own.value(pairs[i].main, false), home));
    return offers;
}

// The running program's own file; none outside an application (a benchmark, a tool).
QString ownProgram()
{
    return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
}

// The finders of space outside the projects, in their fixed order. A failed finder makes fewer
// offers; a stop request goes on to the caller.
std::vector<DiskOffer> machineOffers(const ScanInput& input, const std::vector<ProcessFacts::OpenFolder>& processes,
                                     const QDateTime& now, const QString& home, std::stop_token stop)
{
    std::vector<DiskOffer> machine;
    append(machine, DockerOffers::dockerCleanup(stop));
    append(machine, SessionLogOffers::tempFolders(processes, input.openSessions, now, stop));
    append(machine, SessionLogOffers::transcripts(input.openSessions, home, now));
    append(machine, AppOffers::apps(AppOffers::appFolders(home), home, ownProgram(), now, stop));
    append(machine, ToolOffers::comesBack(home, now, stop));
    append(machine, ToolOffers::pnpmStore(home, stop));
    append(machine, ModelOffers::ollamaModels(now, home));
    append(machine, ModelOffers::hfModels(now, home, stop));
    append(machine, ModelOffers::codexArchive(now, home));
    append(machine, ToolOffers::brewCleanup(stop));
    append(machine, ToolOffers::androidImages(home, stop));
    append(machine, ToolOffers::nodeVersions(input.watchFolders, home, stop));
    append(machine, DockerOffers::dockerImages(stop));
    return machine;
}

// The worktrees whose build files need no offer of their own: the worktree offer already covers
// the whole folder, and both together would count the same bytes twice. A worktree blocked with
// "unsaved" in its reason is left out of the set, so its build files can still be offered; one
// blocked for another reason is in it. The match is on the reason's text, so rewording it in the
// verdict changes the result here.
QSet<QString> skipSet(const std::vector<DiskOffer>& worktrees)
{
    QSet<QString> skip;
    for (const DiskOffer& offer : worktrees)
        if (!offer.blocked || !offer.blocked->contains(QStringLiteral("unsaved")))
            skip.insert(offer.key);
    return skip;
}

} // namespace

DiskOffer worktreeOffer(const Worktrees::Pair& pair, const Worktrees::Verdict& verdict, qint64 bytes, bool own,
                        const QString& home)
{
    DiskOffer offer;
    offer.kind = DiskOffer::Kind::worktree;
    offer.key = pair.path;
    offer.title = QFileInfo(pair.path).fileName();
    offer.detail = own ? verdict.detail : QStringLiteral("not your repo \u00B7 ") + verdict.detail;
    offer.bytes = bytes;
    offer.tier = verdict.tier;
    // The closing slash matters: with home "/home/u", "/home/u/.codex/x" matches and
    // "/home/u/.codex-old/x" does not.
    offer.area = pair.path.startsWith(home + QStringLiteral("/.codex/")) ? QStringLiteral("agenten")
                                                                         : QStringLiteral("projekte");
    offer.repo = pair.main;
    offer.blocked = verdict.blocked;
    offer.foreign = !own;
    return offer;
}

std::vector<DiskOffer> scan(const ScanInput& input, const QDateTime& now, const QString& home, std::stop_token stop)
{
    const std::vector<ProcessFacts::OpenFolder> processes = ProcessFacts::scanCwds(stop).value_or(
        std::vector<ProcessFacts::OpenFolder>());
    // The worktrees, the projects' folders and the machine-wide finders share nothing but the
    // process list: they are looked at side by side and put together in their fixed order.
    std::vector<DiskOffer> offers;
    std::vector<DiskOffer> inProjects;
    std::vector<DiskOffer> machine;
    // The jobs hold references to locals of this function and share only data they read, so the
    // vectors may be used only once all three jobs have ended.
    runConcurrently({[&] { offers = worktreeOffers(input, processes, now, home, stop); },
                     [&] {
                         inProjects = ProjectOffers::projectFolders(input.projects, {}, input.openSessions, processes,
                                                                    now, stop);
                     },
                     [&] { machine = machineOffers(input, processes, now, home, stop); }});
    // Has to come before the appends below, while `offers` still holds nothing but worktrees.
    const QSet<QString> skip = skipSet(offers);
    std::erase_if(inProjects, [&skip](const DiskOffer& offer) {
        return offer.kind == DiskOffer::Kind::buildFiles && skip.contains(offer.key);
    });
    append(offers, std::move(inProjects));
    append(offers, std::move(machine));
    // An offer whose size came out as 0 is dropped here, whatever its kind, except Chrome clones
    // that list files.
    std::erase_if(offers, [](const DiskOffer& offer) {
        return offer.bytes <= 0 && !(offer.kind == DiskOffer::Kind::chromeClones && !offer.files.isEmpty());
    });
    return offers;
}

} // namespace tavrin::OfferScan
