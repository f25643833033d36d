#include "Tavrin/Store/ProjectCache.h"

#include "Tavrin/Store/BoundedTaskGroup.h"
#include "Tavrin/Store/PriorityList.h"
#include "Tavrin/Store/ProjectOrderings.h"
#include "Tavrin/Store/StampTable.h"
#include "Tavrin/Store/WatchFolders.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/RunOnIoPool.h"

#include <QPointer>

#include <algorithm>

namespace tavrin {

namespace {

// Fingerprints are taken this many at a time.
constexpr int freshnessChecksAtOnce = 8;

// Whether two rows hold the same: the same project, folder state and record, the records
// compared as they are written.
bool sameRow(const FolderCache& one, const FolderCache& other)
{
    if (one.id != other.id || one.displayName != other.displayName || one.path != other.path
        || one.enabled != other.enabled || one.data.has_value() != other.data.has_value())
        return false;
    return !one.data || one.data->toJson() == other.data->toJson();
}

} // namespace

ProjectCache::ProjectCache(WibbeltStore& store) : m_store(store)
{
}

QCoro::Task<> ProjectCache::refreshCache()
{
    QPointer self(&m_store);
    if (m_store.state().discoveredProjects.empty()) {
        co_await m_store.folders().rediscoverProjects();
        if (!self)
            co_return;
    }
    const quint64 startedAt = m_cacheClock;
    const qint64 generation = m_store.steeringGeneration();
    struct Read {
        std::vector<FolderCache> rows;
        bool unchanged = false;
    };
    // The rows as they are now go along, so that the worker tells whether the files say
    // anything new: a refresh that finds nothing new leaves the views and the steering rows
    // as they are (rebuilding them all takes the GUI thread longest at the end of a scan).
    std::function<Read()> read = [projects = m_store.state().discoveredProjects,
                                  folders = m_store.state().config.watchedFolders,
                                  before = m_store.state().cachedFolders] {
        Read found;
        found.rows.reserve(projects.size());
        for (const auto& project : projects)
            found.rows.push_back(FolderCache::read(project, folders));
        orderings::sortFolderCache(found.rows);
        found.unchanged = std::ranges::equal(found.rows, before, sameRow);
        return found;
    };
    Read fresh = co_await runOnIoPool(std::move(read));
    if (!self)
        co_return;
    if (!fresh.unchanged || m_store.steeringGeneration() != generation) {
        std::vector<FolderCache>& rows = fresh.rows;
        // A row that refreshOne replaced while these files were read is newer than what was read.
        for (FolderCache& row : rows) {
            if (m_rowWrittenAt.value(row.id, 0) <= startedAt)
                continue;
            const auto& cache = m_store.state().cachedFolders;
            const auto newer = std::find_if(cache.begin(), cache.end(),
                                            [&](const FolderCache& c) { return c.id == row.id; });
            if (newer != cache.end())
                row = *newer;
        }
        m_store.setCachedFolders(std::move(rows));
    }
    for (const Hook& hook : m_fullRefreshHooks)
        hook();
}

QCoro::Task<> ProjectCache::refreshOne(DiscoveredProject project)
{
    QPointer self(&m_store);
    QCoro::Task<FolderCache> reading = readRow(std::move(project));
    FolderCache row = co_await reading;
    if (self)
        replaceRow(std::move(row));
}

QCoro::Task<FolderCache> ProjectCache::readRow(DiscoveredProject project)
{
    const std::function<FolderCache()> read = [project, folders = m_store.state().config.watchedFolders] {
        return FolderCache::read(project, folders);
    };
    co_return co_await runOnIoPool(read);
}

void ProjectCache::replaceRow(FolderCache row)
{
    const QUuid id = row.id;
    const QString path = row.path;
    std::vector<FolderCache> cache = std::move(m_store.m_state.cachedFolders);
    orderings::insertOrReplace(cache, std::move(row));
    m_rowWrittenAt.insert(id, ++m_cacheClock);
    m_store.m_replacing = std::pair(id, path);
    m_store.setCachedFolders(std::move(cache));
    for (const RowHook& hook : m_projectRefreshHooks)
        hook(path);
}

QCoro::Task<std::vector<ProjectCache::DiscoveredProject>>
ProjectCache::staleProjects(std::vector<DiscoveredProject> projects, ScanTier stage)
{
    if (projects.empty())
        co_return {};
    // Taken before the first wait: later cache changes do not affect this check.
    const auto stamps = std::make_shared<StampTable>(m_store.state().cachedFolders, stage);
    const auto stale = std::make_shared<QSet<QUuid>>();
    BoundedTaskGroup checks(freshnessChecksAtOnce);
    for (const DiscoveredProject& project : projects) {
        checks.add([project, stamps, stale]() -> QCoro::Task<> {
            const std::function<Fingerprint()> fingerprint = [path = project.path] {
                return ProjectScanner::fingerprint(path);
            };
            const Fingerprint current = co_await runOnIoPool(fingerprint);
            if (!ProjectScanner::isFresh(stamps->lookup(project.path), current))
                stale->insert(project.id);
        });
    }
    co_await checks.run();
    std::vector<DiscoveredProject> result;
    for (const DiscoveredProject& project : projects)
        if (stale->contains(project.id))
            result.push_back(project);
    co_return result;
}

void ProjectCache::addFullRefreshHook(Hook hook)
{
    m_fullRefreshHooks.push_back(std::move(hook));
}

void ProjectCache::addProjectRefreshHook(RowHook hook)
{
    m_projectRefreshHooks.push_back(std::move(hook));
}

const std::vector<PriorityProject>& ProjectCache::prioritizedProjects() const
{
    const qint64 generation = m_store.steeringGeneration();
    if (m_priorityCache.generation == generation)
        return m_priorityCache.list;
    // Rows replaced since (a decision, projects scanned again): only they are rated again and
    // merged in; anything else ranks every project anew.
    const std::optional<QSet<QUuid>> replaced = m_priorityCache.generation < 0
        ? std::nullopt
        : m_store.rowsReplacedSince(m_priorityCache.generation);
    if (!replaced || !rerate(*replaced)) {
        m_priorityCache.list = priorityList::prioritized(m_store.state().cachedFolders, m_store.state().config);
        m_priorityCache.places.clear();
        ++m_priorityCache.fullRankings;
    }
    m_priorityCache.generation = generation;
    return m_priorityCache.list;
}

qint64 ProjectCache::fullRankings() const
{
    return m_priorityCache.fullRankings;
}

// The ranked list with the rows of `ids` rated again, each put where a full ranking puts it:
// after every higher priority, and among equal ones in the order of the cache. The list keeps
// that order, so each row rated again is placed by a binary search over it. False, with the
// list as it was, when a project has two rows: only a full ranking tells where both go.
bool ProjectCache::rerate(const QSet<QUuid>& ids) const
{
    const std::vector<FolderCache>& rows = m_store.state().cachedFolders;
    const QHash<QUuid, qsizetype>& place = placesAfter(ids);
    if (place.size() != qsizetype(rows.size()))
        return false;
    std::vector<PriorityProject>& list = m_priorityCache.list;
    const auto goesAfter = [&place](const PriorityProject& ranked, double priority, qsizetype at) {
        return ranked.priority > priority || (ranked.priority == priority && place.value(ranked.id) < at);
    };
    // One row (a decision): it moves from its old place to its new one, past the rows between
    // them alone.
    if (ids.size() == 1) {
        const QUuid& id = *ids.begin();
        const auto at = place.constFind(id);
        const auto old = std::ranges::find(list, id, &PriorityProject::id);
        if (at != place.cend() && old != list.end()) {
            *old = priorityList::rate(rows[size_t(*at)], m_store.state().config);
            const double priority = old->priority;
            const auto after = [&](const PriorityProject& ranked) { return goesAfter(ranked, priority, *at); };
            if (old != list.begin() && !after(*(old - 1)))
                std::rotate(std::partition_point(list.begin(), old, after), old, old + 1);
            else
                std::rotate(old, old + 1, std::partition_point(old + 1, list.end(), after));
            return true;
        }
    }
    std::erase_if(list, [&ids](const PriorityProject& project) { return ids.contains(project.id); });
    std::vector<std::pair<qsizetype, PriorityProject>> rated;
    for (const QUuid& id : ids) {
        const auto at = place.constFind(id);
        if (at != place.cend())
            rated.emplace_back(*at, priorityList::rate(rows[size_t(*at)], m_store.state().config));
    }
    for (auto& entry : rated) {
        const qsizetype at = entry.first;
        const double priority = entry.second.priority;
        list.insert(
            std::partition_point(list.begin(), list.end(),
                                 [&](const PriorityProject& ranked) { return goesAfter(ranked, priority, at); }),
            std::move(entry.second));
    }
    return true;
}

// Each project's place in the cache, kept from one ranking to the next: replacing a row keeps
// every place, only a row added or a cache written whole moves them. When the replaced rows
// stand where they stood and the count is the same, no other row can have moved.
const QHash<QUuid, qsizetype>& ProjectCache::placesAfter(const QSet<QUuid>& replaced) const
{
    const std::vector<FolderCache>& rows = m_store.state().cachedFolders;
    QHash<QUuid, qsizetype>& place = m_priorityCache.places;
    bool kept = place.size() == qsizetype(rows.size());
    for (auto id = replaced.begin(); kept && id != replaced.end(); ++id) {
        const auto at = place.constFind(*id);
        kept = at != place.cend() && rows[size_t(*at)].id == *id;
    }
    if (kept)
        return place;
    place.clear();
    place.reserve(qsizetype(rows.size()));
    for (qsizetype i = 0; i < qsizetype(rows.size()); ++i)
        place.insert(rows[size_t(i)].id, i);
    return place;
}

QStringList ProjectCache::watchFolderNames() const
{
    QStringList names;
    for (const PriorityProject& project : prioritizedProjects())
        if (!names.contains(project.parentFolder))
            names << project.parentFolder;
    std::sort(names.begin(), names.end());
    return names;
}

qint64 ProjectCache::pendingTriageCount() const
{
    const std::vector<FolderCache>& rows = m_store.state().cachedFolders;
    return std::count_if(rows.begin(), rows.end(), [](const FolderCache& row) {
        return !(row.data && row.data->retired.value_or(false)) && row.tier() == Tier::Discovered;
    });
}

qint64 ProjectCache::pendingDeepCount(qint64 minGem) const
{
    const std::vector<FolderCache>& rows = m_store.state().cachedFolders;
    return std::count_if(rows.begin(), rows.end(), [minGem](const FolderCache& row) {
        return row.data && !row.data->retired.value_or(false) && row.tier() == Tier::Triaged
            && row.gemScore().value_or(0) >= minGem;
    });
}

} // namespace tavrin
