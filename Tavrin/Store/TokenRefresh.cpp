/*
 * Reads token usage in two background stages and puts each result into the store as it comes:
 * first the summary, then the history. The store owns this object, so after each wait the
 * coroutine checks the store before it touches a member again. A flag keeps a second refresh from
 * starting while one runs.
 */
#include "Tavrin/Store/TokenRefresh.h"

#include "Tavrin/Store/WibbeltStore.h"
#include "Tavrin/Usage/TokenSummary.h"
#include "common/RunOnIoPool.h"

#include <QFileInfo>
#include <QHash>

namespace tavrin {

namespace {

// The known project in a working folder by its name, else the folder's own name.
std::function<QString(const QString&)> projectNamer(const std::vector<ProjectScanner::DiscoveredProject>& projects)
{
    QHash<QString, QString> names;
    for (const auto& project : projects)
        names.insert(project.path, project.name);
    // The function keeps its own copy of the names. An unlisted folder /work/demo is called
    // "demo".
    return [names](const QString& folder) { return names.value(folder, QFileInfo(folder).fileName()); };
}

} // namespace

TokenRefresh::TokenRefresh(const QString& transcriptsRoot, const QString& historyFile)
    : m_reader(std::make_shared<ClaudeUsage::Reader>(transcriptsRoot)),
      m_builder(std::make_shared<ClaudeTokenHistory::Builder>(transcriptsRoot, historyFile))
{
}

QCoro::Task<> TokenRefresh::refresh(QPointer<WibbeltStore> store, QDateTime now)
{
    // A call during a running refresh is dropped, not queued.
    if (m_running || !store)
        co_return;
    m_running = true;
    // Cleared however the refresh ends (an engine may throw), while the store, which owns
    // this object, is there.
    struct Running {
        QPointer<WibbeltStore>& store;
        bool& running;
        ~Running()
        {
            // running refers to a member of the refresh object, which goes with the store, so the
            // store is checked before it is written.
            if (!store)
                return;
            running = false;
            store->set(&StoreState::claudeHistoryBuilding, false);
        }
    } const running{store, m_running};
    const QTimeZone zone = QTimeZone::systemTimeZone();
    // The lambda shares ownership of the reader, which therefore outlives this object if the store
    // goes during the read.
    auto read = [reader = m_reader, now, zone] { return reader->read(now, zone); };
    const std::vector<ClaudeUsage::Entry> entries = co_await runOnIoPool(std::move(read));
    if (!store)
        co_return;
    store->set(
        &StoreState::claudeTokens,
        std::optional(ClaudeUsage::summarize(entries, now, projectNamer(store->state().discoveredProjects), zone)));
    // Set only for the second stage; the guard above resets it on leaving, also after an
    // exception.
    store->set(&StoreState::claudeHistoryBuilding, true);
    auto update = [builder = m_builder, now, zone] { return builder->update(now, zone); };
    ClaudeTokenHistory::Rollup history = co_await runOnIoPool(std::move(update));
    if (!store)
        co_return;
    store->set(&StoreState::claudeTokenHistory, std::optional(std::move(history)));
}

} // namespace tavrin
