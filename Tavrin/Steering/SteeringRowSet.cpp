#include "Tavrin/Steering/SteeringRowSet.h"

#include "Tavrin/Steering/NameFamilies.h"
#include "Tavrin/Steering/SteeringEngine.h"
#include "Tavrin/Steering/SteeringPostSteps.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace tavrin {

using namespace SteeringEngine;

struct SteeringRowSet::Tables {
    QHash<QString, QString> names; // lower-cased display name -> as written
    std::vector<FamilyMember> members; // per row
    QStringList stems; // per row, the name stem its family goes by
    QHash<QString, std::vector<size_t>> stemRows; // the rows of each stem
    QHash<QUuid, qint64> liveStale;
    QHash<QString, QString> families;
    QHash<QUuid, QString> duplicateOf;
    QHash<QUuid, QString> mergeCandidate;
    QHash<QString, const InventoryRepo*> reposBySlug; // into the set's own inputs
    QHash<QString, const InventoryRepo*> reposByName;
    QHash<QString, PortfolioDecision::Verdict> effective; // what each lower-cased name counts as
    QHash<QString, size_t> firstByName; // the row whose verdict a lower-cased name counts as
    QSet<QString> mergeTargets; // lower-cased names some own proposal merges into
    // The rows the limit of clear continues weighs, and the continues decided.
    qint64 clearContinues = 0;
    qint64 decidedContinues = 0;
};

namespace {

using Tables = SteeringRowSet::Tables;
using Verdict = PortfolioDecision::Verdict;

template <typename Map, typename Key, typename Value>
void insertFirst(Map& map, const Key& key, Value value)
{
    if (!map.contains(key))
        map.insert(key, value);
}

// What the tables read of a project row: its name, live age and commit count.
FamilyMember memberOf(const FolderCache& row, const QDateTime& now)
{
    const GitSummary* git = row.data ? &row.data->git : nullptr;
    return {row.displayName,
            liveStaleDays(git ? git->lastCommitDate : std::nullopt, git ? git->staleDays : std::nullopt, now),
            git ? git->totalCommits : std::nullopt};
}

bool sameMember(const FamilyMember& a, const FamilyMember& b)
{
    return a.name == b.name && a.staleDays == b.staleDays && a.totalCommits == b.totalCommits;
}

void indexRows(Tables& t, const std::vector<FolderCache>& folders, const QDateTime& now)
{
    t.members.reserve(folders.size());
    for (const FolderCache& row : folders) {
        insertFirst(t.names, row.displayName.toLower(), row.displayName);
        t.members.push_back(memberOf(row, now));
        if (t.members.back().staleDays)
            t.liveStale.insert(row.id, *t.members.back().staleDays);
        t.stems << nameStem(row.displayName);
        t.stemRows[t.stems.back()].push_back(t.members.size() - 1);
    }
    t.families = duplicateTargets(t.members, t.stems);
}

// A row's new age or commit count, whose name stays: its family may pick another target. The
// family's other rows whose target moved are added to `affected`.
void renewMember(Tables& t, size_t at, const QUuid& id, FamilyMember member, std::vector<size_t>& affected)
{
    if (member.staleDays)
        t.liveStale.insert(id, *member.staleDays);
    else
        t.liveStale.remove(id);
    t.members[at] = std::move(member);
    const std::vector<size_t>& family = t.stemRows.value(t.stems.at(qsizetype(at)));
    std::vector<FamilyMember> members;
    QStringList stems;
    for (size_t row : family) {
        members.push_back(t.members[row]);
        stems << t.stems.at(qsizetype(row));
    }
    const QHash<QString, QString> targets = duplicateTargets(members, stems);
    for (size_t row : family) {
        const QString& name = t.members[row].name;
        if (t.families.value(name) == targets.value(name))
            continue;
        if (targets.contains(name))
            t.families.insert(name, targets.value(name));
        else
            t.families.remove(name);
        affected.push_back(row);
    }
}

void indexResonances(Tables& t, const std::vector<FolderCache>& folders, const SteeringInputs& inputs)
{
    QHash<QUuid, const FolderCache*> rows;
    rows.reserve(qsizetype(folders.size()));
    for (const FolderCache& row : folders)
        insertFirst(rows, row.id, &row);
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
            const auto row = rows.constFind(member);
            if (row == rows.cend() || (*row)->displayName == target)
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
    // A repository on GitHub is only ever the one with its owner and name: another owner's
    // repository of the same name says nothing about it. Only a project with no GitHub remote
    // is matched by name.
    const InventoryRepo* matched = slug ? slugRepo : t.reposByName.value(row.displayName.toLower());
    const auto scannedAt = data && data->scan && data->scan->git ? std::optional(data->scan->git->at) : std::nullopt;

    Signals s;
    s.name = row.displayName;
    s.staleDays = lookup(t.liveStale, row.id);
    s.totalCommits = data ? data->git.totalCommits : std::nullopt;
    // Every scan (the quick rating's too) reads the git facts first: a stamp of either says so.
    const bool gitRead = data && (data->git.isRepo || (data->scan && (data->scan->git || data->scan->fast)));
    s.gitScanned = gitRead;
    s.gitUnreadable = gitRead && !data->git.isRepo;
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

std::vector<MergeRow> mergeRows(const std::vector<SteeringItem>& items, const std::vector<Proposal>& own)
{
    std::vector<MergeRow> rows;
    rows.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        rows.push_back({items[i].name, own[i], items[i].decision});
    return rows;
}

Verdict effectiveOf(const SteeringItem& item, const Proposal& own)
{
    return item.decision ? item.decision->verdict : own.verdict;
}

bool decidedContinue(const SteeringItem& item)
{
    return item.decision && item.decision->verdict == Verdict::Weiter;
}

} // namespace

SteeringRowSet::SteeringRowSet(const std::vector<FolderCache>& folders, SteeringInputs inputs, QDateTime now)
    : m_inputs(std::move(inputs)), m_now(std::move(now)), m_tables(std::make_unique<Tables>()), m_counts({}, m_now)
{
    Tables& t = *m_tables;
    indexRows(t, folders, m_now);
    indexResonances(t, folders, m_inputs);
    indexRepositories(t, m_inputs);
    m_items.reserve(folders.size());
    m_own.reserve(folders.size());
    for (const FolderCache& row : folders) {
        m_items.push_back(buildRow(row, t, m_inputs, m_now));
        m_own.push_back(m_items.back().proposal);
    }
    for (size_t i = m_items.size(); i-- > 0;)
        t.firstByName.insert(m_items[i].name.toLower(), i); // the last write is the first row
    applyPasses();
    m_counts = VerdictCounts(m_items, m_now);
}

SteeringRowSet::~SteeringRowSet() = default;

std::vector<size_t> SteeringRowSet::applyPasses()
{
    Tables& t = *m_tables;
    const std::vector<MergeRow> rows = mergeRows(m_items, m_own);
    t.effective = effectiveVerdicts(rows);
    t.mergeTargets.clear();
    for (const Proposal& own : m_own)
        if (own.verdict == Verdict::Merge && own.mergeInto)
            t.mergeTargets.insert(own.mergeInto->toLower());
    const std::vector<Proposal> merged = resolveMergeTargets(rows);
    std::vector<ContinueRow> continueRows;
    continueRows.reserve(m_items.size());
    for (size_t i = 0; i < m_items.size(); ++i)
        continueRows.push_back(
            {weighOpenWork(merged[i], m_items[i].openWork), m_items[i].decision, m_items[i].staleDays});
    const std::vector<Proposal> capped = capClearContinue(continueRows, m_inputs.maxActiveProjects);
    t.clearContinues = std::count_if(continueRows.begin(), continueRows.end(), clearContinue);
    t.decidedContinues = std::count_if(m_items.begin(), m_items.end(), decidedContinue);
    m_weighed.clear();
    m_weighed.reserve(m_items.size());
    std::vector<size_t> changed;
    for (size_t i = 0; i < m_items.size(); ++i) {
        m_weighed.push_back(std::move(continueRows[i].proposal));
        if (m_items[i].proposal != capped[i]) {
            m_items[i].proposal = capped[i];
            changed.push_back(i);
        }
    }
    return changed;
}

bool SteeringRowSet::redo(size_t at, const FolderCache& folder, bool& passesNeeded)
{
    Tables& t = *m_tables;
    SteeringItem& item = m_items[at];
    if (folder.id != item.id || folder.path != item.path || folder.displayName != item.name)
        return false;
    SteeringItem redone = buildRow(folder, t, m_inputs, m_now);
    const Proposal own = redone.proposal;
    // The name's verdict may withdraw other rows' merges into it.
    const QString key = item.name.toLower();
    if (t.firstByName.value(key) == at) {
        const Verdict effective = effectiveOf(redone, own);
        if (t.mergeTargets.contains(key) && effective != effectiveOf(item, m_own[at]))
            passesNeeded = true;
        t.effective.insert(key, effective);
    }
    if (own.verdict == Verdict::Merge && own.mergeInto)
        t.mergeTargets.insert(own.mergeInto->toLower());
    const Proposal weighed = weighOpenWork(resolveMergeTarget(own, t.effective), redone.openWork);
    // The limit of clear continues changes other rows only when room is left under it: with
    // none left before and after, every clear continue is over the limit, this one too.
    const bool isClear = clearContinue({weighed, redone.decision, redone.staleDays});
    const qint64 clear = t.clearContinues - clearContinue({m_weighed[at], item.decision, item.staleDays}) + isClear;
    const qint64 decided = t.decidedContinues - decidedContinue(item) + decidedContinue(redone);
    const qint64 limit = m_inputs.maxActiveProjects;
    const qint64 roomBefore = std::max<qint64>(0, limit - t.decidedContinues);
    const qint64 roomAfter = std::max<qint64>(0, limit - decided);
    const bool noRoom = roomBefore == 0 && roomAfter == 0;
    if (!noRoom && std::max(t.clearContinues, clear) > std::min(roomBefore, roomAfter))
        passesNeeded = true;
    t.clearContinues = clear;
    t.decidedContinues = decided;
    redone.proposal = noRoom && isClear ? overLimit(weighed, limit) : weighed;
    m_own[at] = own;
    m_weighed[at] = weighed;
    item = std::move(redone);
    return true;
}

std::optional<std::vector<size_t>> SteeringRowSet::update(const std::vector<FolderCache>& folders,
                                                          const QSet<QUuid>& ids)
{
    if (folders.size() != m_items.size())
        return std::nullopt;
    std::vector<size_t> positions;
    for (size_t i = 0; i < folders.size() && positions.size() < size_t(ids.size()); ++i)
        if (ids.contains(folders[i].id))
            positions.push_back(i);
    if (positions.size() != size_t(ids.size()))
        return std::nullopt;
    // A name is what the tables are keyed by: a new one builds anew.
    std::vector<size_t> affected;
    for (size_t at : positions) {
        const FolderCache& folder = folders[at];
        if (folder.displayName != m_items[at].name)
            return std::nullopt;
        FamilyMember member = memberOf(folder, m_now);
        if (!sameMember(member, m_tables->members[at]))
            renewMember(*m_tables, at, folder.id, std::move(member), affected);
    }
    positions.insert(positions.end(), affected.begin(), affected.end());
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    std::vector<SteeringItem> before;
    for (size_t at : positions)
        before.push_back(m_items[at]);
    bool passesNeeded = false;
    for (size_t at : positions)
        if (!redo(at, folders[at], passesNeeded))
            return std::nullopt;
    // The passes tell the other rows they changed; the redone rows are weighed against their
    // rows from before.
    std::vector<size_t> changed = passesNeeded ? applyPasses() : std::vector<size_t>();
    std::erase_if(changed, [&](size_t at) { return std::binary_search(positions.begin(), positions.end(), at); });
    for (size_t k = 0; k < positions.size(); ++k) {
        if (m_items[positions[k]] == before[k])
            continue;
        m_counts.replace(before[k], m_items[positions[k]]);
        changed.push_back(positions[k]);
    }
    std::sort(changed.begin(), changed.end());
    return changed;
}

} // namespace tavrin
