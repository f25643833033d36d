#include "Tavrin/Steering/SteeringSources.h"

#include "Tavrin/ReadModel/ClaudeActivity.h"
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
}

SteeringSources::~SteeringSources()
{
    m_activityStop.request_stop();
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
    const quint64 run = ++m_activityRun;
    // A read still under way is superseded: it may stop.
    m_activityStop.request_stop();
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
    if (!self || !read || run != m_activityRun)
        co_return; // superseded by a newer read, or the slice is going
    QHash<QString, QDateTime> sessions = std::move(*read);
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
