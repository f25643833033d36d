/*
 * Builds one steering row per cached folder and can later redo single rows in place. A build fills
 * lookup tables, lets buildRow() find each row's own proposal, then runs the passes that weigh
 * rows against each other: merge targets, open work and the limit of clear continues. The own, the
 * weighed and the final proposal are kept apart, so update() can start again from the own ones,
 * follow their effects to other rows through the tables and return the positions that came out
 * different. When update() gives no answer, the set may be half changed and has to be given up.
 */
#include "Tavrin/Steering/SteeringRowSet.h"

#include "Tavrin/Steering/NameFamilies.h"
#include "Tavrin/Steering/RowHorizon.h"
#include "Tavrin/Steering/SteeringEngine.h"
#include "Tavrin/Steering/SteeringPostSteps.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <limits>
#include <set>

namespace tavrin {

using namespace SteeringEngine;

namespace {

// Where a member stands in its family's choice of target: fewest stale days, then most
// commits, then the earlier row.
struct FamilyPlace {
    qint64 staleDays = 0;
    // Negated so that the ascending order puts more commits first: -120 sorts before -3.
    qint64 fewerCommits = 0;
    size_t row = 0;
    // The order of the fields is the order of the choice. The row makes each place unique, so a
    // std::set keeps two members with equal age and commits apart.
    auto operator<=>(const FamilyPlace&) const = default;
};

FamilyPlace familyPlace(const SteeringEngine::FamilyMember& member, size_t row)
{
    return {member.staleDays.value_or(std::numeric_limits<qint64>::max()), -member.totalCommits.value_or(0), row};
}

} // namespace

// Lookups over the whole list, filled by the build and kept in step by redo() and renewMember().
// Rows are named by position, the same in `folders` and m_items, so the tables hold only while the
// list keeps its length and order.
struct SteeringRowSet::Tables {
    QHash<QString, QString> names; // lower-cased display name -> as written
    std::vector<FamilyMember> members; // per row
    QStringList stems; // per row, the name stem its family goes by
    QHash<QString, std::vector<size_t>> stemRows; // the rows of each stem
    QHash<QString, std::set<FamilyPlace>> familyOrder; // the rows of each family's stem, its target first
    QHash<QUuid, qint64> liveStale;
    QHash<QString, QString> families;
    QHash<QUuid, QString> duplicateOf;
    QHash<QUuid, QString> mergeCandidate;
    // Plain pointers: m_inputs.githubInventory must stay as it is for as long as the set lives.
    QHash<QString, const InventoryRepo*> reposBySlug; // into the set's own inputs
    QHash<QString, const InventoryRepo*> reposByName;
    QHash<QString, PortfolioDecision::Verdict> effective; // what each lower-cased name counts as
    QHash<QString, size_t> firstByName; // the row whose verdict a lower-cased name counts as
    QHash<QUuid, size_t> rowOf; // the first row of each project
    QHash<QString, std::vector<size_t>> mergers; // the rows whose own proposal merges into a lower-cased name
    qint64 decidedContinues = 0;
};

namespace {

using Tables = SteeringRowSet::Tables;
using Verdict = PortfolioDecision::Verdict;

// QHash::insert() would overwrite; here the earliest row or repository keeps the key.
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
    for (size_t at = 0; at < t.members.size(); ++at) {
        const QString& stem = t.stems.at(qsizetype(at));
        // A shorter stem makes no family; renewMember() finds no entry for it and then just stores
        // the member.
        if (stem.size() >= familyStemLength)
            t.familyOrder[stem].insert(familyPlace(t.members[at], at));
    }
}

// The name of the family's target, as the family stands now.
const QString& targetOf(const Tables& t, const std::set<FamilyPlace>& family)
{
    // Needs a family with at least one member: indexRows() makes an entry together with its first
    // place, and renewMember() puts the place it takes out back in before asking again.
    return t.members[family.begin()->row].name;
}

// A row's new age or commit count, whose name stays: its family may pick another target. The
// family's other rows whose target moved are added to `affected`.
void renewMember(Tables& t, size_t at, const QUuid& id, FamilyMember member, std::vector<size_t>& affected)
{
    if (member.staleDays)
        t.liveStale.insert(id, *member.staleDays);
    else
        t.liveStale.remove(id);
    const QString& stem = t.stems.at(qsizetype(at));
    const auto family = t.familyOrder.find(stem);
    if (family == t.familyOrder.end()) {
        t.members[at] = std::move(member);
        return;
    }
    // A copy, not a reference: the name may belong to the member overwritten below.
    const QString before = targetOf(t, *family);
    // Has to come before the member is overwritten, since the old place is worked out from its old
    // figures. A member in row 4 going from 9 stale days to 1, with 40 commits, leaves as {9, -40,
    // 4} and returns as {1, -40, 4}.
    family->erase(familyPlace(t.members[at], at));
    t.members[at] = std::move(member);
    family->insert(familyPlace(t.members[at], at));
    const QString& target = targetOf(t, *family);
    if (target == before)
        return;
    // Every member but those of the target's name points at the target.
    for (size_t row : *t.stemRows.constFind(stem)) {
        const QString& name = t.members[row].name;
        const QString pointsAt = name == target ? QString() : target;
        if (t.families.value(name) == pointsAt)
            continue;
        if (pointsAt.isEmpty())
            t.families.remove(name);
        else
            t.families.insert(name, pointsAt);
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
        // Surrounding spaces and case of the named target do not matter; what is stored below is
        // the row's own spelling. A cluster whose target matches no row is passed over.
        const QString key = named->trimmed().toLower();
        const auto found = t.names.constFind(key);
        if (found == t.names.cend())
            continue;
        const QString target = *found;
        for (const QUuid& member : cluster.memberIds) {
            const auto row = rows.constFind(member);
            if (row == rows.cend() || (*row)->displayName == target)
                continue;
            // For a project in several clusters of one kind with known targets, the last cluster
            // wins.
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

// Absent stays absent: QHash::value() would turn a project without a known age into one of 0 stale
// days.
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

// Every moment the row's reading of `now` counts from, as the row reads it below.
void markClockReads(RowHorizon& horizon, const WibbeltData& data, const std::optional<QDateTime>& lastSession,
                    const std::optional<QDateTime>& pushedAt, const std::optional<QString>& scannedAt)
{
    // Anything buildRow() newly derives from `now` needs its moment marked here too; unmarked, the
    // row could be left as it was when update() moves the clock past that moment.
    horizon.countsFrom(plainIsoDate(data.git.lastCommitDate));
    horizon.countsFrom(lastSession);
    horizon.countsFrom(pushedAt);
    horizon.countsFrom(plainIsoDate(scannedAt));
    if (scannedAt)
        horizon.countsFrom(PortfolioDecision::date(*scannedAt));
    if (data.decision) {
        horizon.countsFrom(PortfolioDecision::date(data.decision->decidedAt));
        if (data.decision->reviewAt)
            horizon.countsFrom(PortfolioDecision::date(*data.decision->reviewAt));
    }
}

// Finds the row's own proposal, with no regard yet to the limit or to what other rows propose. The
// tables are read and not written, so redo() can run this again for one row.
SteeringItem buildRow(const FolderCache& row, const Tables& t, const SteeringInputs& inputs, const QDateTime& now,
                      RowHorizon& horizon)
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
    // Unreadable means a scan came by and found no repository: with a stamp but no repository both
    // flags are true, with neither both are false.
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
    // A push date needs an own repository found by its slug; a match by name serves the fork mark
    // alone.
    const auto pushedAt = own && slugRepo ? slugRepo->pushedAt : std::nullopt;
    if (pushedAt)
        s.githubPushDays = std::max<qint64>(0, wholeDays(*pushedAt, now));
    if (data)
        markClockReads(horizon, *data, lastSession, pushedAt, scannedAt);
    else
        horizon.countsFrom(lastSession);

    // A due review comes last and works on the proposal as the cap for foreign projects and forks
    // left it.
    Proposal proposal = proposeOwn(s);
    if (origin == RepoOrigin::Foreign || s.isFork)
        proposal = capForeign(proposal, s);
    const bool frozen = data && data->frozen.value_or(false);
    // Until the activity is loaded a missing session says nothing, so a due review waits for it.
    // Frozen projects are left out.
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

// A decision outranks the proposal. redo() writes this into the table that effectiveVerdicts()
// filled, so both have to judge a row alike.
Verdict effectiveOf(const SteeringItem& item, const Proposal& own)
{
    return item.decision ? item.decision->verdict : own.verdict;
}

bool decidedContinue(const SteeringItem& item)
{
    return item.decision && item.decision->verdict == Verdict::Weiter;
}

// The lower-cased name an own proposal merges into.
std::optional<QString> mergeKey(const Proposal& own)
{
    if (own.verdict != Verdict::Merge || !own.mergeInto)
        return std::nullopt;
    return own.mergeInto->toLower();
}

// Keeps Tables::mergers in step with a new own proposal. A name nobody merges into any more loses
// its entry; positions are appended unsorted, and redoPasses() sorts what it takes from here.
void moveMerger(Tables& t, size_t at, const Proposal& before, const Proposal& after)
{
    const std::optional<QString> from = mergeKey(before);
    const std::optional<QString> to = mergeKey(after);
    if (from == to)
        return;
    if (from) {
        std::vector<size_t>& rows = t.mergers[*from];
        std::erase(rows, at);
        if (rows.empty())
            t.mergers.remove(*from);
    }
    if (to)
        t.mergers[*to].push_back(at);
}

// Where the limit of clear continues takes a weighed proposal; absent when it is no clear continue.
std::optional<ClearContinueLimit::Place> placeOf(const ContinueRow& row)
{
    if (!clearContinue(row))
        return std::nullopt;
    return ClearContinueLimit::Place{row.proposal.ruleStartsWith(QLatin1String("favorite")), row.staleDays};
}

void sortUnique(std::vector<size_t>& positions)
{
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
}

} // namespace

// m_counts and m_tallies start out over no rows, just to exist; the real ones are taken after the
// passes, as they read the final proposals.
SteeringRowSet::SteeringRowSet(const std::vector<FolderCache>& folders, SteeringInputs inputs, QDateTime now)
    : m_inputs(std::move(inputs)),
      m_now(std::move(now)),
      m_tables(std::make_unique<Tables>()),
      m_limit(folders.size()),
      m_counts({}, m_now),
      m_tallies(m_items, m_now)
{
    Tables& t = *m_tables;
    // Names come first, since indexResonances() looks targets up in them. The repositories are
    // indexed from m_inputs, as `inputs` has been moved from and the table points into its source.
    indexRows(t, folders, m_now);
    indexResonances(t, folders, m_inputs);
    indexRepositories(t, m_inputs);
    m_items.reserve(folders.size());
    m_own.reserve(folders.size());
    m_until.reserve(folders.size());
    for (const FolderCache& row : folders) {
        RowHorizon horizon(m_now);
        m_items.push_back(buildRow(row, t, m_inputs, m_now, horizon));
        m_own.push_back(m_items.back().proposal);
        m_until.emplace_back();
        setHorizon(m_items.size() - 1, horizon.until());
    }
    // Goes from the last row to the first: with 3 rows 2, 1, 0, and with none not at all.
    for (size_t i = m_items.size(); i-- > 0;) {
        // The last write is the first row.
        t.firstByName.insert(m_items[i].name.toLower(), i);
        t.rowOf.insert(m_items[i].id, i);
    }
    applyPasses();
    m_counts = VerdictCounts(m_items, m_now);
    m_tallies = SteeringTallies(m_items, m_now);
}

SteeringRowSet::~SteeringRowSet() = default;

// May run once per set: it appends to m_weighed and Tables::mergers, so a second run would double
// them. redoPasses() does the same steps for single rows and has to reach the same result.
void SteeringRowSet::applyPasses()
{
    Tables& t = *m_tables;
    const std::vector<MergeRow> rows = mergeRows(m_items, m_own);
    t.effective = effectiveVerdicts(rows);
    const std::vector<Proposal> merged = resolveMergeTargets(rows);
    std::vector<ContinueRow> continueRows;
    continueRows.reserve(m_items.size());
    for (size_t i = 0; i < m_items.size(); ++i)
        continueRows.push_back(
            {weighOpenWork(merged[i], m_items[i].openWork), m_items[i].decision, m_items[i].staleDays});
    const std::vector<Proposal> capped = capClearContinue(continueRows, m_inputs.maxActiveProjects);
    t.decidedContinues = std::count_if(m_items.begin(), m_items.end(), decidedContinue);
    // Collects the rows that a placement moves across the limit; of no use here, as the loop below
    // writes every row's final proposal from `capped`.
    std::vector<size_t> crossed;
    m_limit.setRoom(room(), crossed);
    m_weighed.reserve(m_items.size());
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (const std::optional<QString> key = mergeKey(m_own[i]))
            t.mergers[*key].push_back(i);
        m_limit.place(i, placeOf(continueRows[i]), crossed);
        crossed.clear();
        m_weighed.push_back(std::move(continueRows[i].proposal));
        m_items[i].proposal = capped[i];
    }
    // The limit kept row by row leaves out the rows the pass over the whole list left out.
    for (size_t i = 0; i < m_items.size(); ++i)
        Q_ASSERT(m_limit.beyond(i) == (m_items[i].proposal != m_weighed[i]));
}

// Keeps m_until and m_horizons in step. m_until remembers the moment a row is filed under, without
// which its old pair could not be found and removed.
void SteeringRowSet::setHorizon(size_t at, std::optional<qint64> until)
{
    if (m_until[at])
        m_horizons.erase({*m_until[at], at});
    m_until[at] = until;
    if (until)
        m_horizons.insert({*until, at});
}

// With a limit of 5 and 3 decided continues, 2 places are left; with 7 decided it is 0, not -2.
qint64 SteeringRowSet::room() const
{
    return std::max<qint64>(0, m_inputs.maxActiveProjects - m_tables->decidedContinues);
}

// Takes a row back to its own proposal; redoPasses() has to follow. A changed id, path or name
// gives false, which ends the update and leaves the caller to build anew.
bool SteeringRowSet::redo(size_t at, const FolderCache& folder, QSet<QString>& moved)
{
    Tables& t = *m_tables;
    SteeringItem& item = m_items[at];
    if (folder.id != item.id || folder.path != item.path || folder.displayName != item.name)
        return false;
    RowHorizon horizon(m_now);
    SteeringItem redone = buildRow(folder, t, m_inputs, m_now, horizon);
    setHorizon(at, horizon.until());
    // The name's verdict may withdraw other rows' merges into it.
    const QString key = item.name.toLower();
    if (t.firstByName.value(key) == at) {
        // Judged by the own proposal, before merges and the limit, as applyPasses() did.
        const Verdict effective = effectiveOf(redone, redone.proposal);
        const auto known = t.effective.constFind(key);
        if (known == t.effective.cend() || *known != effective) {
            t.effective.insert(key, effective);
            moved.insert(key);
        }
    }
    // This line and the next still need the old own proposal and the old item, so both are
    // replaced only afterwards. A row newly decided to continue adds 1, such a decision taken back
    // removes 1.
    moveMerger(t, at, m_own[at], redone.proposal);
    t.decidedContinues += qint64(decidedContinue(redone)) - qint64(decidedContinue(item));
    m_own[at] = redone.proposal;
    item = std::move(redone);
    return true;
}

// The steps of applyPasses() for one row, up to the weighed proposal. Other rows that this pushes
// across the limit are added to `crossed`; the final proposal is left to redoPasses().
void SteeringRowSet::weigh(size_t at, std::vector<size_t>& crossed)
{
    const SteeringItem& item = m_items[at];
    const ContinueRow row{weighOpenWork(resolveMergeTarget(m_own[at], m_tables->effective), item.openWork),
                          item.decision, item.staleDays};
    m_limit.place(at, placeOf(row), crossed);
    m_weighed[at] = row.proposal;
}

// Weighs the redone rows and those merging into a name whose verdict moved, then settles the final
// proposal of all rows reached. `redone` has to be sorted for the binary search.
std::vector<size_t> SteeringRowSet::redoPasses(const std::vector<size_t>& redone, const QSet<QString>& moved)
{
    std::vector<size_t> weighed = redone;
    for (const QString& name : moved)
        if (const auto rows = m_tables->mergers.constFind(name); rows != m_tables->mergers.cend())
            weighed.insert(weighed.end(), rows->begin(), rows->end());
    sortUnique(weighed);
    // Weighed rows are settled even when they stay on their side of the limit, since their weighed
    // proposal may be new.
    std::vector<size_t> reached = weighed;
    for (size_t at : weighed)
        weigh(at, reached);
    // Room freed by a decision taken back may let in rows that were neither redone nor weighed.
    m_limit.setRoom(room(), reached);
    sortUnique(reached);
    std::vector<size_t> changed;
    for (size_t at : reached) {
        // Starts from the weighed proposal, not from the one shown, so a row that comes back
        // within the limit gets its earlier proposal back.
        Proposal proposal = m_limit.beyond(at) ? overLimit(m_weighed[at], m_inputs.maxActiveProjects) : m_weighed[at];
        if (m_items[at].proposal == proposal)
            continue;
        // A redone row is weighed against its row from before the update as a whole.
        if (std::binary_search(redone.begin(), redone.end(), at)) {
            m_items[at].proposal = std::move(proposal);
            continue;
        }
        const SteeringItem before = m_items[at];
        m_items[at].proposal = std::move(proposal);
        m_tallies.replace(at, before, m_items[at]);
        changed.push_back(at);
    }
    return changed;
}

const SteeringItem* SteeringRowSet::itemOf(const QUuid& id) const
{
    const auto found = m_tables->rowOf.constFind(id);
    if (found == m_tables->rowOf.cend() || *found >= m_items.size() || m_items[*found].id != id)
        return nullptr;
    return &m_items[*found];
}

std::optional<std::vector<size_t>> SteeringRowSet::positionsOf(const std::vector<FolderCache>& folders,
                                                               const QSet<QUuid>& ids)
{
    if (folders.size() != m_items.size())
        return std::nullopt;
    std::vector<size_t> positions;
    positions.reserve(size_t(ids.size()));
    for (const QUuid& id : ids) {
        const auto found = m_tables->rowOf.constFind(id);
        // A project without a row, or one whose row moved in the list, cannot be redone in place.
        if (found == m_tables->rowOf.cend() || folders[*found].id != id)
            return std::nullopt;
        positions.push_back(*found);
    }
    std::sort(positions.begin(), positions.end());
    // A name is what the tables are keyed by: a new one builds anew.
    std::vector<size_t> affected;
    // A new age or commit count can change the family's target, and with it the own proposals of
    // rows not named in `ids`; those are added to the positions.
    for (size_t at : positions) {
        const FolderCache& folder = folders[at];
        if (folder.displayName != m_items[at].name)
            return std::nullopt;
        FamilyMember member = memberOf(folder, m_now);
        if (!sameMember(member, m_tables->members[at]))
            renewMember(*m_tables, at, folder.id, std::move(member), affected);
    }
    positions.insert(positions.end(), affected.begin(), affected.end());
    sortUnique(positions);
    return positions;
}

std::optional<std::vector<size_t>> SteeringRowSet::update(const std::vector<FolderCache>& folders,
                                                          const QSet<QUuid>& ids)
{
    const std::optional<std::vector<size_t>> positions = positionsOf(folders, ids);
    if (!positions)
        return std::nullopt;
    std::vector<SteeringItem> before;
    before.reserve(positions->size());
    for (size_t at : *positions)
        before.push_back(m_items[at]);
    QSet<QString> moved;
    // All rows are redone before the passes, which weigh them against each other's new proposals.
    for (size_t at : *positions)
        if (!redo(at, folders[at], moved))
            return std::nullopt;
    // The passes tell the other rows they changed; the redone rows are weighed against their
    // rows from before.
    std::vector<size_t> changed = redoPasses(*positions, moved);
    // A row that comes out as it was is not reported. With rows 2 and 5 redone, 5 unchanged and 7
    // pushed over the limit, the answer is 2 and 7.
    for (size_t k = 0; k < positions->size(); ++k) {
        const size_t at = (*positions)[k];
        if (m_items[at] == before[k])
            continue;
        m_counts.replace(before[k], m_items[at]);
        m_tallies.replace(at, before[k], m_items[at]);
        changed.push_back(at);
    }
    std::sort(changed.begin(), changed.end());
    return changed;
}

std::optional<std::vector<size_t>> SteeringRowSet::update(const std::vector<FolderCache>& folders,
                                                          const QSet<QUuid>& ids, const QDateTime& now)
{
    // Horizons tell what changes going forward; for a clock set back they say nothing.
    if (now < m_now)
        return std::nullopt;
    if (now == m_now)
        return update(folders, ids);
    // Every other row reads at `now` as it was built: its horizon lies beyond.
    m_now = now;
    QSet<QUuid> redone = ids;
    const qint64 reached = now.toMSecsSinceEpoch();
    // Ordered by moment, so the walk ends at the first horizon still ahead; one that equals `now`
    // counts as reached. The ids are collected first because redo() changes m_horizons.
    for (auto horizon = m_horizons.begin(); horizon != m_horizons.end() && horizon->first <= reached; ++horizon) {
        const SteeringItem& item = m_items[horizon->second];
        // A project with two rows is redone by its first alone.
        if (m_tables->rowOf.value(item.id) != horizon->second)
            return std::nullopt;
        redone.insert(item.id);
        ++m_redoneByTheClock;
    }
    std::optional<std::vector<size_t>> changed = update(folders, redone);
    // Counts taken before a review fell due hold no longer: taken again at `now`.
    if (changed && !m_counts.count(MainList::Weiter, m_now))
        m_counts = VerdictCounts(m_items, m_now);
    if (changed && !m_tallies.holdFor(m_items, m_now))
        m_tallies = SteeringTallies(m_items, m_now);
    return changed;
}

} // namespace tavrin
