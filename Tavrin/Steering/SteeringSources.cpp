/*
 * Gathers what the steering rows need besides the project cache and announces each real change of
 * it. Inventory and resonances are pushed in by watchers on the read model's parts, while agent
 * sessions are read on the IO pool at start-up and in the daily check. All three end in
 * inputsChanged(), which raises the generation before changed() goes out, so a listener already
 * sees the new number. A value equal to the stored one stops before that point and causes no
 * rebuild.
 */
#include "Tavrin/Steering/SteeringSources.h"

#include "Tavrin/ReadModel/ClaudeActivity.h"
#include "Tavrin/ReadModel/LifecycleFacts.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/Store/DailyCheck.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Cancelled.h"
#include "common/RunOnIoPool.h"

#include <QPointer>

namespace tavrin {

SteeringSources::SteeringSources(WibbeltStore& store, QObject* parent)
    : QObject(parent), m_store(store), m_activityRoot(ClaudeActivity::defaultRoot())
{
    store.dailyCheck().setStep(QStringLiteral("refreshClaudeActivity"), [this] { return refreshClaudeActivity(); });
    // Read once the projects are known; the start-up does not wait for the read.
    store.startup().insertAfter(QStringLiteral("refreshCache"), QStringLiteral("refreshClaudeActivity"),
                                [this] { return startActivityRead(); });
    const LifecycleFacts& lifecycle = ProjectReadModel::of(store).lifecycle();
    connect(&lifecycle, &LifecycleFacts::inventoryFilled, this, &SteeringSources::followInventory);
    connect(&lifecycle, &LifecycleFacts::resonancesFilled, this, &SteeringSources::followResonances);
    followInventory();
    followResonances();
}

SteeringSources::~SteeringSources()
{
    // A read on the pool holds copies of the paths, root and stop token, not this object, so it
    // can outlive it; the request lets it end early.
    m_activityStop.request_stop();
}

void SteeringSources::followInventory()
{
    // The part may not be filled yet. The constructor connects to the filled signal before calling
    // this, so returning here loses nothing: the signal brings control back.
    const InventoryReading* inventory = ProjectReadModel::of(m_store).lifecycle().inventory();
    if (!inventory)
        return;
    inventory->watchInventory(this, [this, inventory] { setGitHubInventory(inventory->githubInventory()); });
    setGitHubInventory(inventory->githubInventory());
}

void SteeringSources::followResonances()
{
    const ResonanceReading* resonances = ProjectReadModel::of(m_store).lifecycle().resonances();
    if (!resonances)
        return;
    resonances->watchResonances(
        this, [this, resonances] { setResonances(resonances->resonanceGroups(), resonances->mergeTargets()); });
    setResonances(resonances->resonanceGroups(), resonances->mergeTargets());
}

void SteeringSources::inputsChanged()
{
    ++m_generation;
    Q_EMIT changed();
}

void SteeringSources::setGitHubInventory(std::vector<InventoryRepo> repos)
{
    if (repos == m_inputs.githubInventory)
        return;
    m_inputs.githubInventory = std::move(repos);
    inputsChanged();
}

void SteeringSources::setResonances(std::vector<ResonanceGroup> clusters, QHash<QUuid, QString> mergeTargets)
{
    if (clusters == m_inputs.resonanceClusters && mergeTargets == m_inputs.resonanceMergeTargets)
        return;
    m_inputs.resonanceClusters = std::move(clusters);
    m_inputs.resonanceMergeTargets = std::move(mergeTargets);
    inputsChanged();
}

QCoro::Task<> SteeringSources::refreshClaudeActivity()
{
    QPointer self(this);
    // The number marks this call as the newest. A read that ends despite its stop request finds a
    // higher number after the await and drops its result.
    const quint64 run = ++m_activityRun;
    // A read still under way is superseded: it may stop.
    m_activityStop.request_stop();
    // A stop request cannot be taken back, so the new read needs a fresh source; with the old one
    // it would be stopped from the start.
    m_activityStop = std::stop_source();
    QStringList paths;
    for (const FolderCache& row : m_store.state().cachedFolders)
        paths << row.path;
    const std::function<std::optional<QHash<QString, QDateTime>>()> reading =
        [paths, root = m_activityRoot,
         stop = m_activityStop.get_token()]() -> std::optional<QHash<QString, QDateTime>> {
        try {
            return ClaudeActivity::lastSessions(paths, root, stop);
        } catch (const Cancelled&) {
            return std::nullopt;
        }
    };
    std::optional<QHash<QString, QDateTime>> read = co_await runOnIoPool(reading);
    // The order matters: self is tested first because m_activityRun may only be read while this
    // object lives.
    if (!self || !read || run != m_activityRun)
        co_return; // superseded by a newer read, or the slice is going
    QHash<QString, QDateTime> sessions = std::move(*read);
    // Without the loaded flag, a first read that finds no sessions would equal the initial empty
    // hash and never be recorded as loaded.
    if (m_inputs.claudeActivityLoaded && sessions == m_inputs.claudeActivity)
        co_return;
    m_inputs.claudeActivity = std::move(sessions);
    m_inputs.claudeActivityLoaded = true;
    inputsChanged();
}

QCoro::Task<> SteeringSources::startActivityRead()
{
    refreshClaudeActivity(); // runs on by itself
    co_return;
}

} // namespace tavrin
