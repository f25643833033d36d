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
    connect(&m_rebuildTimer, &QTimer::timeout, this, [this] {
        buildDocs(m_state.searchDocsGeneration, portfolioSearch::sourcesOf(m_store.state().cachedFolders));
    });
}

SearchStore::~SearchStore()
{
    m_buildStop.request_stop();
}

void SearchStore::rebuildSearchDocs()
{
    ++m_state.searchDocsGeneration;
    m_rebuildTimer.start(m_rebuildDelay);
}

QCoro::Task<> SearchStore::buildDocs(qint64 generation, std::vector<SearchSource> sources)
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
    // A newer request came in while this one was built: its own build publishes.
    if (!self || !docs || m_state.searchDocsGeneration != generation || *docs == m_state.searchDocs)
        co_return;
    m_state.searchDocs = std::move(*docs);
    Q_EMIT docsChanged();
}

} // namespace tavrin
