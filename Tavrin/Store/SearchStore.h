#pragma once

// The portfolio search of the store. It keeps one local search document per cached project,
// rebuilt in the background shortly after the store refreshes its records (after one project's
// refresh only that project's), so that the lists filter as the user types without touching the
// disk. Nothing here is written to disk.
//
// A burst of rebuild requests leads to one build of the latest state: each request moves the
// generation on, and a build publishes only while its generation is still the latest, and only
// when the documents differ from those it replaces.

#include "Tavrin/Store/PortfolioSearch.h"
#include "Tavrin/Store/SearchState.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QSet>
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

    // Requests a rebuild of every project's search document and returns at once.
    void rebuildSearchDocs();
    // Requests a rebuild of the document of the project in `path` alone (its row was replaced):
    // one decision reads one project's files, not the whole portfolio's.
    void rebuildSearchDocsOf(const QString& path);

    // The wait before a rebuild starts, during which further requests replace it.
    void setRebuildDelay(std::chrono::milliseconds delay) { m_rebuildDelay = delay; }
    // How a project's documents are read; called on a worker thread.
    void setDocReader(portfolioSearch::DocReader reader) { m_readDocs = std::move(reader); }
    const portfolioSearch::DocReader& docReader() const { return m_readDocs; }

Q_SIGNALS:
    // The local search documents were replaced by different ones.
    void docsChanged();
    // A build ran to its end: its documents published (after docsChanged), or found the same as
    // those there. A build superseded by a newer request ends without it.
    void buildEnded();

private:
    // The build the requests since the last published one ask for: every document, or those of
    // the due folders.
    void startDueBuild();
    QCoro::Task<> buildDocs(qint64 generation, std::vector<SearchSource> sources, bool whole);

    WibbeltStore& m_store;
    SearchState m_state;
    std::chrono::milliseconds m_rebuildDelay{1000};
    // The rebuild waits on a timer rather than in a sleeping coroutine, so that no coroutine is
    // left suspended when the store goes; each request restarts it, so a burst builds once.
    QTimer m_rebuildTimer;
    portfolioSearch::DocReader m_readDocs;
    // Replaced by each new build.
    std::stop_source m_buildStop;
    // What is due until a build publishes: every document (until the first whole build, too),
    // or those of these folders. A superseded build leaves them due for the next.
    bool m_wholeDue = true;
    QSet<QString> m_dueFolders;
};

} // namespace tavrin
