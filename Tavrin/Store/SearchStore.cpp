#include "Tavrin/Store/SearchStore.h"

#include "Tavrin/Store/WibbeltStore.h"
#include "common/Cancelled.h"
#include "common/RunOnIoPool.h"

#include <QPointer>

namespace tavrin {

SearchStore::SearchStore(WibbeltStore& store)
    : m_store(store),
      m_readDocs([](const QString& folder, qsizetype limit) { return ProjectSearch::readDocs(folder, limit); })
{
    m_rebuildTimer.setSingleShot(true);
    // The projects are read when the delay is over: a burst of changes reads them once. The
    // build runs on by itself.
    connect(&m_rebuildTimer, &QTimer::timeout, this, &SearchStore::startDueBuild);
}

SearchStore::~SearchStore()
{
    m_buildStop.request_stop();
}

void SearchStore::rebuildSearchDocs()
{
    ++m_state.searchDocsGeneration;
    m_wholeDue = true;
    m_rebuildTimer.start(m_rebuildDelay);
}

void SearchStore::rebuildSearchDocsOf(const QString& path)
{
    ++m_state.searchDocsGeneration;
    m_dueFolders.insert(path);
    m_rebuildTimer.start(m_rebuildDelay);
}

void SearchStore::startDueBuild()
{
    const std::vector<FolderCache>& rows = m_store.state().cachedFolders;
    if (m_wholeDue) {
        buildDocs(m_state.searchDocsGeneration, portfolioSearch::sourcesOf(rows), true);
        return;
    }
    std::vector<SearchSource> sources;
    for (const FolderCache& row : rows)
        if (m_dueFolders.contains(row.path))
            sources.push_back(portfolioSearch::sourceOf(row));
    buildDocs(m_state.searchDocsGeneration, std::move(sources), false);
}

QCoro::Task<> SearchStore::buildDocs(qint64 generation, std::vector<SearchSource> sources, bool whole)
{
    QPointer self(this);
    // A build still reading documents for an older request is of no use any more.
    m_buildStop.request_stop();
    m_buildStop = std::stop_source();
    const std::function<std::optional<QHash<QString, ProjectSearch::Doc>>()> build =
        [sources = std::move(sources), read = m_readDocs,
         stop = m_buildStop.get_token()]() -> std::optional<QHash<QString, ProjectSearch::Doc>> {
        try {
            return portfolioSearch::buildDocs(sources, read, stop);
        } catch (const Cancelled&) {
            return std::nullopt;
        }
    };
    std::optional<QHash<QString, ProjectSearch::Doc>> docs = co_await runOnIoPool(build);
    // A newer request came in while this one was built: its own build publishes (what this one
    // was for stays due).
    if (!self || !docs || m_state.searchDocsGeneration != generation)
        co_return;
    if (!whole) {
        // The due folders' documents replaced; a folder no longer cached has none.
        QHash<QString, ProjectSearch::Doc> merged = m_state.searchDocs;
        for (const QString& folder : std::as_const(m_dueFolders))
            merged.remove(folder);
        merged.insert(*docs);
        docs = std::move(merged);
    }
    m_wholeDue = false;
    m_dueFolders.clear();
    if (*docs != m_state.searchDocs) {
        m_state.searchDocs = std::move(*docs);
        Q_EMIT docsChanged();
    }
    Q_EMIT buildEnded();
}

} // namespace tavrin
