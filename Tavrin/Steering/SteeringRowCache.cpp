/*
 * Answers reads of the steering rows from a held SteeringRowSet that the read first brings up to
 * date. When a generation or the rows' age is out of step, updateRows() tries to redo the replaced
 * rows in place and else builds the set anew. A difference found either way goes to noteChange(),
 * which moves the version on and logs the ids for changedSince(). Store signals and a timer run
 * the same read and emit on a difference; a change of the sources is passed on at once. Pointers
 * and references handed out hold until a later read renews the rows.
 */
#include "Tavrin/Steering/SteeringRowCache.h"

#include "Tavrin/Steering/SteeringNotes.h"
#include "Tavrin/Steering/SteeringSources.h"
#include "Tavrin/SteeringDigests/SteeringSlices.h"
#include "Tavrin/SteeringDigests/VerdictRows.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QMetaMethod>
#include <QScopedValueRollback>

#include <algorithm>

namespace tavrin {

namespace {

// How often the rows' age is looked at while somebody listens.
constexpr std::chrono::seconds ageCheckInterval{15};

} // namespace

SteeringRowCache::SteeringRowCache(WibbeltStore& store, const Clock& clock, const SteeringSources& sources,
                                   const SteeringNotes& notes, QObject* parent)
    : QObject(parent), m_store(store), m_clock(clock), m_sources(sources), m_notes(notes)
{
    connect(&store, &WibbeltStore::changed, this, [this](StoreAspects aspects) {
        if (aspects & (StoreAspect::Config | StoreAspect::Projects))
            rowsMayHaveChanged();
    });
    // The activity feed reads the inputs beside the rows: a new input is told even when the rows
    // come out the same.
    connect(&sources, &SteeringSources::changed, this, &SteeringRowCache::inputsChanged);
    m_ageCheck.setInterval(ageCheckInterval);
    connect(&m_ageCheck, &QTimer::timeout, this, &SteeringRowCache::rowsMayHaveChanged);
    m_ageCheck.start();
}

SteeringRowCache::~SteeringRowCache() = default;

void SteeringRowCache::watchRows(QObject* context, std::function<void()> changed, Qt::ConnectionType type) const
{
    connect(this, &SteeringRowCache::rowsChanged, context, std::move(changed), type);
}

bool SteeringRowCache::rowsCurrent() const
{
    return m_cache.rows && m_cache.storeGeneration == m_store.steeringGeneration()
        && m_cache.inputsGeneration == m_sources.generation()
        && m_cache.rows->builtAt().secsTo(m_clock()) < cacheSeconds;
}

const std::vector<SteeringItem>& SteeringRowCache::steeringItems() const
{
    if (!rowsCurrent())
        updateRows();
    return m_cache.rows->items();
}

const SteeringItem* SteeringRowCache::steeringItem(const QUuid& id) const
{
    steeringItems();
    return id.isNull() ? nullptr : m_cache.rows->itemOf(id);
}

std::function<QString()> SteeringRowCache::followPath(const QUuid& id) const
{
    const SteeringItem* row = steeringItem(id);
    if (!row)
        return {};
    // The function holds `this` and must not be called once the cache is gone. A call may itself
    // renew the rows.
    return [this, id, path = row->path]() mutable {
        if (const SteeringItem* now = steeringItem(id))
            path = now->path;
        return path;
    };
}

void SteeringRowCache::updateRows() const
{
    if (updateReplacedRows())
        return;
    const WibbeltConfig& config = m_store.state().config;
    SteeringInputs inputs = m_sources.inputs();
    inputs.githubUsername = config.githubUsername;
    inputs.githubOrgs = config.githubOrgs;
    inputs.maxActiveProjects = config.maxActiveProjects;
    // The old set stays alive in `before` for the comparison and dies when this returns, and with
    // it the rows that earlier callers still point to.
    Cache before = std::exchange(
        m_cache,
        {m_store.steeringGeneration(), m_sources.generation(),
         std::make_unique<SteeringRowSet>(m_store.state().cachedFolders, std::move(inputs), m_clock())});
    ++m_builds;
    // After a half-done update the old rows can no longer show what was told before, so that
    // counts as a change without comparing. A first build with no rows is no change.
    const bool differs = before.rows ? before.partlyRedone || before.rows->items() != m_cache.rows->items()
                                     : !m_cache.rows->items().empty();
    if (differs)
        noteChange(std::nullopt);
}

// Only project rows replaced since the last build, with the same inputs: those rows are redone
// in place; rows a minute old are brought to the clock's time, redoing those that read it
// differently by then.
bool SteeringRowCache::updateReplacedRows() const
{
    if (!m_cache.rows || m_cache.inputsGeneration != m_sources.generation())
        return false;
    const std::optional<QSet<QUuid>> ids = m_store.rowsReplacedSince(m_cache.storeGeneration);
    if (!ids)
        return false;
    const QDateTime now = m_clock();
    const bool aged = m_cache.rows->builtAt().secsTo(now) >= cacheSeconds;
    // Without `now` the set keeps the time it was built for, so redone rows and untouched ones
    // read the same clock.
    const std::optional<std::vector<size_t>> changed = aged
        ? m_cache.rows->update(m_store.state().cachedFolders, *ids, now)
        : m_cache.rows->update(m_store.state().cachedFolders, *ids);
    if (!changed) {
        m_cache.partlyRedone = true;
        return false;
    }
    // Moved on even when no row came out different; otherwise the next read would redo the same
    // rows again.
    m_cache.storeGeneration = m_store.steeringGeneration();
    if (changed->empty())
        return true;
    QSet<QUuid> changedIds;
    for (size_t at : *changed)
        changedIds.insert(m_cache.rows->items()[at].id);
    noteChange(std::move(changedIds));
    return true;
}

// Takes the rows from one version to the next: a change logged with from 4 leads to version 5.
// Without ids the log is emptied, as no older version can be answered row by row any more.
void SteeringRowCache::noteChange(std::optional<QSet<QUuid>> ids) const
{
    // The first rows built were shown to nobody before.
    if (!m_telling && m_version > 0)
        m_untold = true;
    const qint64 from = m_version++;
    if (!ids) {
        m_changes.clear();
        m_changesFrom = m_version;
        return;
    }
    m_changes.push_back({from, std::move(*ids)});
    // Once a 65th change is logged from version 1 on, the first is dropped, m_changesFrom becomes
    // 2 and a reader still at version 1 gets no answer.
    if (m_changes.size() > keptChanges)
        m_changes.pop_front();
    m_changesFrom = m_changes.front().from;
}

qint64 SteeringRowCache::rowsRedoneByTheClock() const
{
    return m_cache.rows ? m_cache.rows->redoneByTheClock() : 0;
}

qint64 SteeringRowCache::rowsVersion() const
{
    steeringItems();
    return m_version;
}

std::optional<QSet<QUuid>> SteeringRowCache::changedSince(qint64 version) const
{
    // rowsVersion() renews the rows first, so m_version and m_changes below are up to date. A
    // reader at 7 with the rows at 9 gets the ids of the changes from 7 and from 8 together.
    if (version == rowsVersion())
        return QSet<QUuid>();
    if (version < m_changesFrom || version > m_version)
        return std::nullopt;
    QSet<QUuid> ids;
    for (const Change& change : m_changes)
        if (change.from >= version)
            ids.unite(change.ids);
    return ids;
}

void SteeringRowCache::rowsMayHaveChanged()
{
    if (!isSignalConnected(QMetaMethod::fromSignal(&SteeringRowCache::rowsChanged))) {
        m_untold = false; // nobody to tell
        return;
    }
    const QScopedValueRollback telling(m_telling, true);
    const qint64 before = m_version;
    const bool untold = std::exchange(m_untold, false);
    // The version stands still when a reader renewed the rows before this signal; m_untold then
    // still gets the listeners told.
    if (rowsVersion() != before || untold)
        Q_EMIT rowsChanged();
}

void SteeringRowCache::inputsChanged()
{
    const QScopedValueRollback telling(m_telling, true);
    m_untold = false;
    Q_EMIT rowsChanged();
}

// Not brought up to date here: that could replace the rows a caller holds. The figures are those
// of the rows last read, which holdFor() tells them by.
const SteeringTallies* SteeringRowCache::tallies() const
{
    return m_cache.rows ? &m_cache.rows->tallies() : nullptr;
}

qsizetype SteeringRowCache::rowsOn(MainList list, const QDateTime& now) const
{
    const std::vector<SteeringItem>& items = steeringItems();
    if (list == MainList::Alle)
        return qsizetype(items.size());
    if (const std::optional<qsizetype> kept = m_cache.rows->counts().count(list, now))
        return *kept;
    return VerdictRows::verdictCount(items, list, now);
}

std::vector<SteeringItem> SteeringRowCache::readyToArchive() const
{
    return SteeringSlices::readyToArchive(steeringItems());
}

std::optional<QString> SteeringRowCache::costHint(const QString& path) const
{
    return m_notes.costHint(path);
}

void SteeringRowCache::watchCostNotes(QObject* context, std::function<void()> changed) const
{
    m_notes.watchCostNotes(context, std::move(changed));
}

} // namespace tavrin
