#include "Tavrin/Steering/SteeringRows.h"

#include "Tavrin/Steering/NameFamilies.h"
#include "Tavrin/Steering/SteeringEngine.h"
#include "Tavrin/Steering/SteeringPostSteps.h"

#include <QHash>

namespace tavrin::SteeringRows {

namespace {

using namespace SteeringEngine;

// The lookup tables of one build, dropped afterwards.
struct Tables {
    QHash<QUuid, const FolderCache*> rows;
    QHash<QString, QString> names; // lower-cased display name -> as written
    QHash<QUuid, qint64> liveStale;
    QHash<QString, QString> families;
    QHash<QUuid, QString> duplicateOf;
    QHash<QUuid, QString> mergeCandidate;
    QHash<QString, const InventoryRepo*> reposBySlug;
    QHash<QString, const InventoryRepo*> reposByName;
};

template <typename Map, typename Key, typename Value>
void insertFirst(Map& map, const Key& key, Value value)
{
    if (!map.contains(key))
        map.insert(key, value);
}

void indexRows(Tables& t, const std::vector<FolderCache>& folders, const QDateTime& now)
{
    std::vector<FamilyMember> members;
    members.reserve(folders.size());
    t.rows.reserve(qsizetype(folders.size()));
    for (const FolderCache& row : folders) {
        insertFirst(t.rows, row.id, &row);
        insertFirst(t.names, row.displayName.toLower(), row.displayName);
        const GitSummary* git = row.data ? &row.data->git : nullptr;
        const auto stale = liveStaleDays(git ? git->lastCommitDate : std::nullopt, git ? git->staleDays : std::nullopt,
                                         now);
        if (stale)
            t.liveStale.insert(row.id, *stale);
        members.push_back({row.displayName, stale, git ? git->totalCommits : std::nullopt});
    }
    t.families = duplicateTargets(members);
}

void indexResonances(Tables& t, const SteeringInputs& inputs)
{
    for (const ResonanceGroup& cluster : inputs.resonanceClusters) {
        const auto named = inputs.resonanceMergeTargets.constFind(cluster.id);
        if (named == inputs.resonanceMergeTargets.cend())
            continue;
        const QString key = named->trimmed().toLower();
        const auto found = t.names.constFind(key);
        if (found == t.names.cend())
            continue;
        const QString target = *found;
        for (const QUuid& member : cluster.memberIds) {
            const auto row = t.rows.constFind(member);
            if (row == t.rows.cend() || (*row)->displayName == target)
                continue;
            if (cluster.kind == ResonanceGroup::Kind::Duplikat)
                t.duplicateOf.insert(member, target);
            else if (cluster.kind == ResonanceGroup::Kind::MergeKandidat)
                t.mergeCandidate.insert(member, target);
        }
    }
}

void indexRepositories(Tables& t, const SteeringInputs& inputs)
{
    for (const InventoryRepo& repo : inputs.githubInventory) {
        insertFirst(t.reposBySlug, repo.slug.toLower(), &repo);
        insertFirst(t.reposByName, repo.name.toLower(), &repo);
    }
}

template <typename T>
std::optional<T> lookup(const QHash<QUuid, T>& map, const QUuid& id)
{
    const auto found = map.constFind(id);
    return found == map.cend() ? std::nullopt : std::optional<T>(*found);
}

std::optional<QDateTime> later(const std::optional<QDateTime>& a, const std::optional<QDateTime>& b)
{
    if (!a)
        return b;
    if (!b)
        return a;
    return std::max(*a, *b);
}

SteeringItem buildRow(const FolderCache& row, const Tables& t, const SteeringInputs& inputs, const QDateTime& now)
{
    const WibbeltData* data = row.data ? &*row.data : nullptr;
    const auto url = data ? data->git.githubUrl : std::nullopt;
    const auto session = inputs.claudeActivity.constFind(row.path);
    const auto lastSession = session == inputs.claudeActivity.cend() ? std::nullopt : std::optional(*session);

    const auto owner = url ? RepoOwnership::remoteOwner(*url) : std::nullopt;
    const RepoOrigin origin = RepoOwnership::classify(owner, inputs.githubUsername, inputs.githubOrgs);
    const bool own = origin == RepoOrigin::OwnPersonal || origin == RepoOrigin::OwnOrg;
    const auto slug = url ? RepoOwnership::repoSlug(*url) : std::nullopt;
    const InventoryRepo* slugRepo = slug ? t.reposBySlug.value(slug->toLower()) : nullptr;
    const InventoryRepo* matched = slugRepo ? slugRepo : t.reposByName.value(row.displayName.toLower());
    const auto scannedAt = data && data->scan && data->scan->git ? std::optional(data->scan->git->at) : std::nullopt;

    Signals s;
    s.name = row.displayName;
    s.staleDays = lookup(t.liveStale, row.id);
    s.totalCommits = data ? data->git.totalCommits : std::nullopt;
    s.gemScore = row.gemScore();
    s.impact = row.impact();
    s.progress = row.progress();
    s.favorite = data ? data->favorite : std::nullopt;
    if (data && data->relevance) {
        s.relevance = data->relevance->status;
        s.relevanceReason = data->relevance->reason;
    }
    if (lastSession)
        s.claudeSessionDays = wholeDays(*lastSession, now);
    s.duplicateOf = lookup(t.duplicateOf, row.id);
    s.mergeCandidateInto = lookup(t.mergeCandidate, row.id);
    if (const auto family = t.families.constFind(row.displayName); family != t.families.cend())
        s.nameFamilyOf = *family;
    s.origin = origin;
    s.isFork = matched && matched->isFork;
    s.localWork = data ? LocalWork::from(data->git, scannedAt, now) : std::nullopt;
    const auto pushedAt = own && slugRepo ? slugRepo->pushedAt : std::nullopt;
    if (pushedAt)
        s.githubPushDays = std::max<qint64>(0, wholeDays(*pushedAt, now));

    Proposal proposal = proposeOwn(s);
    if (origin == RepoOrigin::Foreign || s.isFork)
        proposal = capForeign(proposal, s);
    const bool frozen = data && data->frozen.value_or(false);
    if (data && data->decision && data->decision->isReviewDue(now) && !frozen && inputs.claudeActivityLoaded) {
        const auto commit = data->git.lastCommitDate ? PortfolioDecision::date(*data->git.lastCommitDate)
                                                     : std::nullopt;
        const auto scanned = scannedAt ? PortfolioDecision::date(*scannedAt) : std::nullopt;
        proposal = reviewDuePark(proposal, *data->decision, later(commit, pushedAt), scanned, lastSession, s, now);
    }

    SteeringItem item;
    item.id = row.id;
    item.name = row.displayName;
    item.path = row.path;
    item.proposal = std::move(proposal);
    item.gemScore = s.gemScore;
    item.staleDays = s.staleDays;
    item.origin = origin;
    item.isFork = s.isFork;
    item.openWork = slugRepo ? slugRepo->openWork : std::nullopt;
    if (data) {
        item.decision = data->decision;
        item.vision = data->report && data->report->vision ? data->report->vision : data->scoring.aiNote;
        item.legacyDecided = !data->decision && (data->retired.value_or(false) || frozen);
        item.frozen = frozen;
        item.githubUrl = url;
        item.inProgressSince = data->inProgressSince;
    }
    return item;
}

} // namespace

std::vector<SteeringItem> build(const std::vector<FolderCache>& folders, const SteeringInputs& inputs,
                                const QDateTime& now)
{
    Tables t;
    indexRows(t, folders, now);
    indexResonances(t, inputs);
    indexRepositories(t, inputs);

    std::vector<SteeringItem> items;
    items.reserve(folders.size());
    for (const FolderCache& row : folders)
        items.push_back(buildRow(row, t, inputs, now));

    std::vector<MergeRow> mergeRows;
    mergeRows.reserve(items.size());
    for (const SteeringItem& item : items)
        mergeRows.push_back({item.name, item.proposal, item.decision});
    const auto merged = resolveMergeTargets(mergeRows);

    std::vector<ContinueRow> continueRows;
    continueRows.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        continueRows.push_back({weighOpenWork(merged[i], items[i].openWork), items[i].decision, items[i].staleDays});
    const auto capped = capClearContinue(continueRows, inputs.maxActiveProjects);
    for (size_t i = 0; i < items.size(); ++i)
        items[i].proposal = capped[i];
    return items;
}

} // namespace tavrin::SteeringRows
