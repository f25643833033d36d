#pragma once

// The portfolio search of the store. It keeps one local search document per cached project,
// rebuilt in the background shortly after the store refreshes its records, so that the project
// list filters as the user types without touching the disk; and it runs the AI search, which
// asks the AI back end once which projects a vague description could mean and remembers the
// hits per query for the rest of the run. Nothing here is written to disk.
//
// A burst of rebuild requests leads to one build of the latest state: each request moves the
// generation on, and a build publishes only while its generation is still the latest, and only
// when the documents differ from those it replaces. One AI search runs at a time; a second
// request while one runs is dropped, not queued.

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
    // Starts an AI search for the query and returns at once.
    void aiSearch(const QString& query);
    // The hits when the trimmed query is the one last searched; otherwise empty.
    std::vector<AISearchHit> aiHits(const QString& query) const;
    // True only when no AI search runs and the last one, for this query, found nothing.
    bool aiFoundNothing(const QString& query) const;

    // The wait before a rebuild starts, during which further requests replace it.
    void setRebuildDelay(std::chrono::milliseconds delay) { m_rebuildDelay = delay; }
    // How a project's documents are read; called on a worker thread.
    void setDocReader(portfolioSearch::DocReader reader) { m_readDocs = std::move(reader); }

Q_SIGNALS:
    // The local search documents were replaced by different ones.
    void docsChanged();
    // The AI search started, ended, or shows other hits.
    void aiSearchChanged();

private:
    QCoro::Task<> buildDocs(qint64 generation, std::vector<SearchSource> sources);
    QCoro::Task<> runAISearch(QString query, std::vector<SearchSource> sources);
    // The model's raw answer; absent when there is no back end or the request failed, with
    // the status line saying which.
    QCoro::Task<std::optional<QString>> askAI(QString query, std::vector<SearchSource> sources);
    void applyAnswer(const QString& query, const QString& answer);
    void endAISearch();

    WibbeltStore& m_store;
    SearchState m_state;
    std::chrono::milliseconds m_rebuildDelay{1000};
    // The rebuild waits on a timer rather than in a sleeping coroutine, so that no coroutine is
    // left suspended when the store goes; each request restarts it, so a burst builds once.
    QTimer m_rebuildTimer;
    portfolioSearch::DocReader m_readDocs;
    // The AI search's; the build of the documents has its own, replaced by each new build.
    std::stop_source m_stop;
    std::stop_source m_buildStop;
};

} // namespace tavrin
