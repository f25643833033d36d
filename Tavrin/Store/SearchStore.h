#pragma once

// The portfolio search of the store. It keeps one local search document per cached project,
// rebuilt in the background shortly after the store refreshes its records, so that the lists
// filter as the user types without touching the disk. Nothing here is written to disk.
//
// A burst of rebuild requests leads to one build of the latest state: each request moves the
// generation on, and a build publishes only while its generation is still the latest, and only
// when the documents differ from those it replaces.

#include "Tavrin/Store/PortfolioSearch.h"
#include "Tavrin/Store/SearchState.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <stop_token>

namespace tavrin {

class WibbeltStore;

class SearchStore final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SearchStore)

public:
    explicit SearchStore(WibbeltStore& store);
    ~SearchStore() override;

    const SearchState& state() const { return m_state; }

    // Requests a rebuild of the search documents and returns at once.
    void rebuildSearchDocs();

    // The wait before a rebuild starts, during which further requests replace it.
    void setRebuildDelay(std::chrono::milliseconds delay) { m_rebuildDelay = delay; }
    // How a project's documents are read; called on a worker thread.
    void setDocReader(portfolioSearch::DocReader reader) { m_readDocs = std::move(reader); }
    const portfolioSearch::DocReader& docReader() const { return m_readDocs; }

Q_SIGNALS:
    // The local search documents were replaced by different ones.
    void docsChanged();

private:
    QCoro::Task<> buildDocs(qint64 generation, std::vector<SearchSource> sources);

    WibbeltStore& m_store;
    SearchState m_state;
    std::chrono::milliseconds m_rebuildDelay{1000};
    // The rebuild waits on a timer rather than in a sleeping coroutine, so that no coroutine is
    // left suspended when the store goes; each request restarts it, so a burst builds once.
    QTimer m_rebuildTimer;
    portfolioSearch::DocReader m_readDocs;
    // Replaced by each new build.
    std::stop_source m_buildStop;
};

} // namespace tavrin
