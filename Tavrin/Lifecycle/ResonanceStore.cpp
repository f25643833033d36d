/*
 * Restores, computes, judges, dismisses and saves the clusters held in m_state. Questions to the
 * AI go through ask, which runs the provider call on the I/O pool, and a word-overlap clustering
 * stands in when no grouping comes back. The store can be destroyed while a coroutine waits, so
 * each one checks a QPointer to it after resuming and before touching members again. Loading marks
 * in m_state keep the same request from running twice, and the signals tell the pages when marks
 * or results change.
 */
#include "Tavrin/Lifecycle/ResonanceStore.h"

#include "Tavrin/Lifecycle/LifecycleLog.h"
#include "Tavrin/Lifecycle/LifecycleStore.h"
#include "Tavrin/Lifecycle/ResonanceCache.h"
#include "Tavrin/Lifecycle/ResonanceEngine.h"
#include "Tavrin/Lifecycle/ResonancePrompts.h"
#include "Tavrin/Lifecycle/SteeringFeed.h"
#include "Tavrin/ReadModel/LifecycleFacts.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/Store/ProjectEssence.h"
#include "Tavrin/Store/ScanStore.h"
#include "common/AtomicFile.h"
#include "common/Dates.h"
#include "common/Json.h"
#include "common/RunOnIoPool.h"
#include "common/StatusText.h"
#include "common/WibbeltLogger.h"

#include <QFileInfo>
#include <QPointer>
#include <QScopeGuard>

namespace tavrin {
namespace {

// Applies to the word-overlap clustering alone; the AI grouping has no threshold.
constexpr float edgeThreshold = 0.2f;

void warn(const QString& text)
{
    WibbeltLogger::write(lcLifecycle(), QtWarningMsg, text);
}

// Silent unless the file was unreadable. An empty keptAs means that no copy was made, and the log
// line then carries the copy error instead of the new name.
void warnUnreadable(const RecordFile::Report& report)
{
    if (report.unreadable)
        warn(QStringLiteral("resonances.json unreadable — ")
             + (report.keptAs.isEmpty() ? QStringLiteral("not copied aside: ") + report.copyError
                                        : QStringLiteral("kept as ") + report.keptAs));
}

// The task of a computation that is not needed.
QCoro::Task<> alreadyComputed()
{
    // The co_return makes this a coroutine, so ensureResonances, which is an ordinary function,
    // can hand back a task that finishes without doing any work.
    co_return;
}

} // namespace

ResonanceStore::ResonanceStore(WibbeltStore& store, QObject* parent)
    : QObject(parent), m_store(store), m_cacheFile(ResonanceCache::defaultPath(), files::AsideStamp::localTime)
{
    // Steering proposes merges from the groups and the targets their verdicts name.
    LifecycleFacts& facts = ProjectReadModel::forOwners(store).lifecycle();
    // The first source to register stays; a further store over the same read model does not
    // displace it.
    if (!facts.resonances())
        facts.fillResonances(this);
}

std::vector<ResonanceGroup> ResonanceStore::resonanceGroups() const
{
    return steeringFeed::resonanceGroups(m_state);
}

QHash<QUuid, QString> ResonanceStore::mergeTargets() const
{
    return steeringFeed::mergeTargets(m_state);
}

void ResonanceStore::watchResonances(QObject* context, std::function<void()> changed) const
{
    connect(this, &ResonanceStore::clustersChanged, context, std::move(changed));
}

void ResonanceStore::setResonanceFocus(const std::optional<QUuid>& focus)
{
    // Only a real change emits, so opening the same group again needs a clear in between.
    if (focus == m_resonanceFocus)
        return;
    m_resonanceFocus = focus;
    Q_EMIT focusChanged();
}

ResonanceStore::~ResonanceStore()
{
    // Signals the token that ask copied into its pool call. That call owns its inputs and does not
    // need this object any more.
    m_stop.request_stop();
    LifecycleFacts& facts = ProjectReadModel::forOwners(m_store).lifecycle();
    // Another source may hold the slot, and clearing it then would cut the readers off from that
    // one. m_store is used here, so the referenced store has to be alive still.
    if (facts.resonances() == this)
        facts.fillResonances(nullptr);
}

std::vector<FolderCache> ResonanceStore::candidates() const
{
    std::vector<FolderCache> rows;
    // A row takes part when it has data and a gem score and is not retired; an unknown retired
    // flag counts as not retired. ResonanceTexts::scoredCount applies the same test, so the number
    // shown and the rows analyzed follow one rule.
    for (const FolderCache& row : m_store.state().cachedFolders)
        if (row.data && row.gemScore() && !row.data->retired.value_or(false))
            rows.push_back(row);
    return rows;
}

std::vector<FolderCache> ResonanceStore::cachedMembers(const ResonanceCluster& cluster) const
{
    std::vector<FolderCache> members;
    for (const QUuid& id : cluster.memberIds)
        if (auto row = cached(id))
            members.push_back(std::move(*row));
    return members;
}

std::optional<FolderCache> ResonanceStore::cached(const QUuid& id) const
{
    // The row is returned as a copy, so a caller can keep it across a co_await even if
    // cachedFolders changes meanwhile.
    for (const FolderCache& row : m_store.state().cachedFolders)
        if (row.id == id)
            return row;
    return std::nullopt;
}

void ResonanceStore::setClusters(std::vector<ResonanceCluster> clusters)
{
    // A computation can produce a dismissed cluster again under the same id, and this filter keeps
    // it from reappearing.
    std::erase_if(clusters, [this](const ResonanceCluster& cluster) {
        return m_state.dismissedResonanceIds.contains(cluster.id);
    });
    m_state.resonanceClusters = std::move(clusters);
}

void ResonanceStore::loadResonanceCache()
{
    RecordFile::Report report;
    const auto cache = m_cacheFile.loadRecord<ResonanceCache>(report, &ResonanceCache::fromJson);
    // Logged before the early return, so an unreadable file leaves a trace even when no cache
    // results from it.
    warnUnreadable(report);
    if (!cache)
        return;
    // The record refers to folders by path while the state uses row ids, so restoring needs this
    // map from path to id. If two rows share a path, the first one wins. persistResonances builds
    // the opposite map.
    QHash<QString, QUuid> ids;
    for (const FolderCache& row : m_store.state().cachedFolders)
        if (!ids.contains(row.path))
            ids.insert(row.path, row.id);
    ResonanceCache::Restored restored = cache->restore(ids);
    m_state.resonanceClusters = std::move(restored.clusters);
    m_state.resonanceVerdicts = std::move(restored.verdicts);
    Q_EMIT clustersChanged();
}

Result<void> ResonanceStore::persistResonances()
{
    QHash<QUuid, QString> paths;
    for (const FolderCache& row : m_store.state().cachedFolders)
        paths.insert(row.id, row.path);
    const QByteArray data = json::prettySorted(
        ResonanceCache::make(m_state.resonanceClusters, m_state.resonanceVerdicts, paths).toJson());
    RecordFile::Report report;
    const auto written = m_cacheFile.saveRecord<ResonanceCache>(data, report, &ResonanceCache::fromJson);
    warnUnreadable(report);
    // A failed write leaves m_state as it is, so the pages go on showing groups that are not on
    // disk.
    if (!written)
        m_store.reportFailure(lcLifecycle(), statusText::notSavedPhrase(QStringLiteral("Resonances"), written.error()),
                              QStringLiteral("resonances.json: ") + written.error(), QtCriticalMsg);
    return written;
}

// The result is absent when there is no provider, when the call threw, or when the store went away
// during setup, so callers check their own QPointer before they interpret it. The prompt is taken
// by value because a reference could dangle once the coroutine suspends.
QCoro::Task<std::optional<QString>> ResonanceStore::ask(QString prompt)
{
    QPointer self(this);
    co_await m_store.setupProvider();
    if (!self)
        co_return std::nullopt;
    const auto provider = m_store.aiProvider();
    if (!provider)
        co_return std::nullopt;
    // Provider, prompt, model and stop token are captured by value before the switch to the pool.
    // The lambda does not touch this store, which may be gone by the time it runs.
    const std::function<std::optional<QString>()> complete = [provider, prompt,
                                                              model = ScanStore::modelFor(m_store.state().config, true),
                                                              stop = m_stop.get_token()]() -> std::optional<QString> {
        try {
            return provider->complete(prompt, model, stop);
        } catch (const std::exception& error) {
            WibbeltLogger::write(lcLifecycle(), QtWarningMsg,
                                 QStringLiteral("resonance AI call failed: ") + QString::fromUtf8(error.what()));
            return std::nullopt;
        }
    };
    co_return co_await runOnIoPool(complete);
}

QCoro::Task<> ResonanceStore::ensureResonances()
{
    // computeResonances sets this time in its AI branch alone, so a word-overlap result leaves it
    // empty and the next call tries the AI again.
    if (m_store.state().config.maintenance.resonanceComputedAt)
        return alreadyComputed();
    return computeResonances();
}

QCoro::Task<> ResonanceStore::computeResonances()
{
    // The flag is set before the first co_await, so a second call made during the wait returns at
    // once. The early returns further down skip the reset only when the store itself is gone.
    if (m_state.computingResonances)
        co_return;
    m_state.computingResonances = true;
    Q_EMIT clustersChanged();
    QPointer self(this);
    co_await m_store.setupProvider();
    if (!self)
        co_return;
    const std::vector<FolderCache> rows = candidates();
    std::optional<ResonancePrompts::Grouping> grouping;
    // Fewer than two projects cannot form a group, so the AI is not asked. The same rows build the
    // prompt and resolve the names in its answer, even if the cache changes during the wait.
    if (m_store.aiProvider() && rows.size() >= 2) {
        const std::optional<QString> answer = co_await ask(ResonancePrompts::grouping(rows));
        if (!self)
            co_return;
        grouping = answer ? ResonancePrompts::parseGrouping(*answer, rows) : std::nullopt;
        if (!grouping)
            warn(QStringLiteral("llmResonances: no parseable cluster result — falling back"));
    }
    // An answer with an empty clusters array is still a result: it clears the groups shown and
    // stamps the time, so ensureResonances does not ask again.
    if (grouping) {
        setClusters(std::move(grouping->clusters));
        m_state.resonanceVerdicts = std::move(grouping->verdicts);
        m_store.changeConfig(
            [now = m_store.now()](WibbeltConfig& config) { config.maintenance.resonanceComputedAt = now; });
        m_store.saveConfig();
        persistResonances();
    } else if (m_state.resonanceClusters.empty()) {
        // The fallback runs only when there are no clusters, so a failed AI call leaves existing
        // ones in place. Its result is neither stamped with a time nor written to the file.
        co_await jaccardResonances();
        if (!self)
            co_return;
    }
    m_state.computingResonances = false;
    Q_EMIT clustersChanged();
}

QCoro::Task<> ResonanceStore::jaccardResonances()
{
    const std::vector<FolderCache> rows = candidates();
    std::vector<ResonanceEngine::MemberStats> members;
    QStringList texts;
    // Both lists are filled in one loop, so an index stands for the same project in members and in
    // texts. The similarity callback relies on that.
    for (const FolderCache& row : rows) {
        members.push_back({row.id, row.gemScore(), ResonancePrompts::idleDays(row)});
        texts << projectEssence(row);
    }
    QPointer self(this);
    // The inputs are captured by copy, so the pool thread does not read the store.
    const std::function<std::vector<ResonanceCluster>()> clustering = [members, texts] {
        return ResonanceEngine::cluster(members, edgeThreshold, [&texts](qsizetype i, qsizetype j) {
            return ResonanceEngine::tokenSimilarity(texts[i], texts[j]);
        });
    };
    std::vector<ResonanceCluster> clusters = co_await runOnIoPool(clustering);
    if (!self)
        co_return;
    // Verdicts carry over by cluster id, and those whose id did not come up again are dropped.
    // This has to happen before setClusters, because the clusters are moved away there.
    QHash<QUuid, ResonanceVerdict> kept;
    for (const ResonanceCluster& cluster : clusters)
        if (m_state.resonanceVerdicts.contains(cluster.id))
            kept.insert(cluster.id, m_state.resonanceVerdicts.value(cluster.id));
    setClusters(std::move(clusters));
    m_state.resonanceVerdicts = std::move(kept);
}

QCoro::Task<> ResonanceStore::resonanceVerdict(ResonanceCluster cluster)
{
    // An AI grouping already brings a verdict for each of its clusters, so a request gets past
    // this line mainly for clusters found by word overlap.
    if (m_state.resonanceVerdicts.contains(cluster.id) || m_state.verdictLoading.contains(cluster.id))
        co_return;
    m_state.verdictLoading.insert(cluster.id);
    Q_EMIT clustersChanged();
    QPointer self(this);
    const std::vector<FolderCache> members = cachedMembers(cluster);
    const std::optional<QString> answer = co_await ask(ResonancePrompts::verdict(cluster, members));
    if (!self)
        co_return;
    const auto verdict = answer ? ResonanceVerdict::parse(*answer) : std::nullopt;
    // An absent answer means no provider or a failure that ask has logged, so only an answer that
    // does not parse is logged here.
    if (answer && !verdict)
        warn(QStringLiteral("resonanceVerdict: no parseable verdict for cluster ")
             + cluster.id.toString(QUuid::WithoutBraces).toUpper());
    if (verdict) {
        m_state.resonanceVerdicts.insert(cluster.id, *verdict);
        persistResonances();
    }
    // Removed whatever the outcome, so a request that failed can be made again.
    m_state.verdictLoading.remove(cluster.id);
    Q_EMIT clustersChanged();
}

void ResonanceStore::dismissResonance(const QUuid& id)
{
    // The id is remembered even if no such cluster is shown now, which lets setClusters filter it
    // later. The signal is sent only when a cluster was in fact removed.
    m_state.dismissedResonanceIds.insert(id);
    const auto removed = std::erase_if(m_state.resonanceClusters,
                                       [&id](const ResonanceCluster& cluster) { return cluster.id == id; });
    persistResonances();
    if (removed > 0)
        Q_EMIT clustersChanged();
}

std::optional<FolderCache> ResonanceStore::mergeTarget(const ResonanceCluster& cluster) const
{
    const auto verdict = m_state.resonanceVerdicts.constFind(cluster.id);
    if (verdict == m_state.resonanceVerdicts.constEnd() || !verdict->mergeZiel)
        return std::nullopt;
    // The verdict names its target as text, so it is matched against the members' current display
    // names, ignoring case. A target that was renamed or is no longer cached gives no result.
    for (const QUuid& id : cluster.memberIds)
        if (auto row = cached(id); row && row->displayName.toLower() == verdict->mergeZiel->toLower())
            return row;
    return std::nullopt;
}

QCoro::Task<> ResonanceStore::retireAllButMergeTarget(ResonanceCluster cluster)
{
    // The target is settled before the first co_await and held as a copy, so retiring the others
    // cannot change which member is spared. Without a target nothing is retired.
    const auto target = mergeTarget(cluster);
    if (!target)
        co_return;
    QPointer self(this);
    if (LifecycleStore* lifecycle = m_store.findSlice<LifecycleStore>()) {
        for (const QUuid& id : cluster.memberIds) {
            if (id == target->id)
                continue;
            co_await lifecycle->retire(id);
            if (!self)
                co_return;
        }
    }
    // Dismissing comes before the new computation, so that setClusters drops this id should it be
    // produced again.
    dismissResonance(cluster.id);
    co_await computeResonances();
}

QCoro::Task<> ResonanceStore::retireMember(QUuid id)
{
    QPointer self(this);
    if (LifecycleStore* lifecycle = m_store.findSlice<LifecycleStore>()) {
        co_await lifecycle->retire(id);
        if (!self)
            co_return;
    }
    // The retirement has to be finished by now, since candidates reads the retired flag when it
    // collects the rows.
    co_await computeResonances();
}

QCoro::Task<> ResonanceStore::mergePlan(ResonanceCluster cluster)
{
    // Only a running request blocks. A plan that exists already does not, so calling again asks
    // anew and replaces it.
    if (m_state.mergePlanLoading.contains(cluster.id))
        co_return;
    m_state.mergePlanLoading.insert(cluster.id);
    Q_EMIT mergePlansChanged();
    QPointer self(this);
    const std::vector<FolderCache> members = cachedMembers(cluster);
    const auto verdict = m_state.resonanceVerdicts.contains(cluster.id)
        ? std::optional<ResonanceVerdict>(m_state.resonanceVerdicts.value(cluster.id))
        : std::nullopt;
    const std::optional<QString> answer = co_await ask(ResonancePrompts::mergePlan(members, verdict));
    if (!self)
        co_return;
    const QString plan = answer ? answer->trimmed() : QString();
    // Having no provider is an expected state and stays out of the log; an empty answer or a
    // failed call with a provider present is reported.
    if (plan.isEmpty() && (answer || m_store.aiProvider()))
        warn(QStringLiteral("mergePlan: empty plan for cluster ")
             + cluster.id.toString(QUuid::WithoutBraces).toUpper());
    // A blank answer counts as no plan and leaves an earlier one in place.
    if (!plan.isEmpty())
        m_state.mergePlans.insert(cluster.id, plan);
    m_state.mergePlanLoading.remove(cluster.id);
    Q_EMIT mergePlansChanged();
}

} // namespace tavrin
