#include "Tavrin/DevSpace/OfferScan.h"

#include "Tavrin/DevSpace/AppOffers.h"
#include "Tavrin/DevSpace/DiskUsage.h"
#include "Tavrin/DevSpace/DockerOffers.h"
#include "Tavrin/DevSpace/ModelOffers.h"
#include "Tavrin/DevSpace/ParallelLooks.h"
#include "Tavrin/DevSpace/SessionLogOffers.h"
#include "Tavrin/DevSpace/ToolOffers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace tavrin::OfferScan {

namespace {

void append(std::vector<DiskOffer>& to, std::vector<DiskOffer> from)
{
    std::move(from.begin(), from.end(), std::back_inserter(to));
}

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
    for (std::size_t i = 0; i < pairs.size(); ++i)
        offers.push_back(
            worktreeOffer(pairs[i], verdicts[i], sizes.value(pairs[i].path, 0), own.value(pairs[i].main, false), home));
    return offers;
}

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
    offer.area = pair.path.startsWith(home + QStringLiteral("/.codex/")) ? QStringLiteral("agenten")
                                                                         : QStringLiteral("projekte");
    offer.repo = pair.main;
    offer.blocked = verdict.blocked;
    offer.foreign = !own;
    return offer;
}

std::vector<DiskOffer> scan(const ScanInput& input, const QDateTime& now, const QString& home, std::stop_token stop)
{
    const std::vector<ProcessFacts::OpenFolder> processes = ProcessFacts::processCwds(stop).value_or(
        std::vector<ProcessFacts::OpenFolder>());
    std::vector<DiskOffer> offers = worktreeOffers(input, processes, now, home, stop);
    const QSet<QString> skip = skipSet(offers);
    append(offers, ProjectOffers::projectFolders(input.projects, skip, input.openSessions, processes, now, stop));
    append(offers, DockerOffers::dockerCleanup(stop));
    append(offers, SessionLogOffers::tempFolders(processes, input.openSessions, now, stop));
    append(offers, SessionLogOffers::transcripts(input.openSessions, home, now));
    append(offers,
           AppOffers::apps(AppOffers::appFolders(home), home, QCoreApplication::applicationFilePath(), now, stop));
    append(offers, ToolOffers::comesBack(home, now, stop));
    append(offers, ToolOffers::pnpmStore(home, stop));
    append(offers, ModelOffers::ollamaModels(now, home));
    append(offers, ModelOffers::hfModels(now, home, stop));
    append(offers, ModelOffers::codexArchive(now, home));
    append(offers, ToolOffers::brewCleanup(stop));
    append(offers, ToolOffers::androidImages(home, stop));
    append(offers, ToolOffers::nodeVersions(input.watchFolders, home, stop));
    append(offers, DockerOffers::dockerImages(stop));
    std::erase_if(offers, [](const DiskOffer& offer) {
        return offer.bytes <= 0 && !(offer.kind == DiskOffer::Kind::chromeClones && !offer.files.isEmpty());
    });
    return offers;
}

} // namespace tavrin::OfferScan
