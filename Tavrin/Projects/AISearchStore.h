#pragma once

// The AI search over the portfolio, a slice of the store: it asks the AI back end once which
// projects a vague description could mean and remembers the hits per query for the rest of
// the run. One search runs at a time; a second request while one runs is dropped, not queued.
// The project list it sends reads the documents the way the store's local search reads them.
// Nothing here is written to disk.

#include "Tavrin/Projects/AISearchHit.h"
#include "Tavrin/Projects/AISearchState.h"
#include "Tavrin/Store/SearchSource.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <optional>
#include <stop_token>
#include <vector>

namespace tavrin {

class WibbeltStore;

class AISearchStore final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AISearchStore)

public:
    explicit AISearchStore(WibbeltStore& store);
    ~AISearchStore() override;

    const AISearchState& state() const { return m_state; }

    // Starts an AI search for the query and returns at once.
    void aiSearch(const QString& query);
    // The hits when the trimmed query is the one last searched; otherwise empty.
    std::vector<AISearchHit> aiHits(const QString& query) const;
    // True only when no AI search runs and the last one, for this query, found nothing.
    bool aiFoundNothing(const QString& query) const;

Q_SIGNALS:
    // The AI search started, ended, or shows other hits.
    void aiSearchChanged();

private:
    QCoro::Task<> runAISearch(QString query, std::vector<SearchSource> sources);
    // The model's raw answer; absent when there is no back end or the request failed, with
    // the status line saying which.
    QCoro::Task<std::optional<QString>> askAI(QString query, std::vector<SearchSource> sources);
    void applyAnswer(const QString& query, const QString& answer);
    void endAISearch();

    WibbeltStore& m_store;
    AISearchState m_state;
    std::stop_source m_stop;
};

} // namespace tavrin
