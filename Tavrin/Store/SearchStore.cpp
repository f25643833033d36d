#include "Tavrin/Store/SearchStore.h"
#include "Tavrin/Store/StoreLog.h"

#include "Tavrin/AI/AIProvider.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Cancelled.h"
#include "common/RunOnIoPool.h"

#include <QPointer>

namespace tavrin {

namespace {

const QString noProvider = QStringLiteral("No AI provider set up");
const QString noAnswer = QStringLiteral("AI search got no answer");

} // namespace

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
    m_stop.request_stop();
    m_buildStop.request_stop();
}

// The local search documents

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

// The AI search

void SearchStore::aiSearch(const QString& query)
{
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty() || m_state.aiSearching)
        return;
    m_state.aiSearchQuery = trimmed;
    const auto cached = m_state.aiSearchCache.constFind(trimmed);
    if (cached != m_state.aiSearchCache.constEnd()) {
        m_state.aiSearchHits = *cached;
        Q_EMIT aiSearchChanged();
        return;
    }
    m_state.aiSearching = true;
    m_state.aiSearchHits.clear();
    Q_EMIT aiSearchChanged();
    runAISearch(trimmed, portfolioSearch::sourcesOf(m_store.state().cachedFolders)); // detached
}

QCoro::Task<> SearchStore::runAISearch(QString query, std::vector<SearchSource> sources)
{
    QPointer self(this);
    std::optional<QString> answer;
    try {
        QCoro::Task<std::optional<QString>> asking = askAI(query, std::move(sources));
        answer = co_await asking;
    } catch (const std::exception& error) {
        // Whatever fails on the way, the search ends: a search left running would block every
        // later one.
        if (self)
            m_store.reportFailure(lcStore(), noAnswer,
                                  QStringLiteral("AI search failed: ") + QString::fromUtf8(error.what()));
    }
    if (!self)
        co_return;
    if (answer)
        applyAnswer(query, *answer);
    endAISearch();
}

QCoro::Task<std::optional<QString>> SearchStore::askAI(QString query, std::vector<SearchSource> sources)
{
    QPointer self(this);
    co_await m_store.setupProvider();
    if (!self)
        co_return std::nullopt;
    const std::shared_ptr<AIProvider> provider = m_store.aiProvider();
    if (!provider) {
        m_store.reportFailure(lcStore(), noProvider);
        co_return std::nullopt;
    }
    const qsizetype projectCount = qsizetype(sources.size());
    const std::function<QString()> listProjects = [sources = std::move(sources), read = m_readDocs] {
        return portfolioSearch::projectList(sources, read);
    };
    const QString projects = co_await runOnIoPool(listProjects);
    if (!self)
        co_return std::nullopt;
    const std::function<QString()> ask = [provider, stop = m_stop.get_token(),
                                          prompt = portfolioSearch::aiSearchPrompt(projectCount, query, projects),
                                          model = portfolioSearch::aiSearchModel(m_store.state().config)] {
        return provider->complete(prompt, model, stop);
    };
    QString answer = co_await runOnIoPool(ask);
    co_return answer;
}

void SearchStore::applyAnswer(const QString& query, const QString& answer)
{
    const std::optional<AISearchAnswer> decoded = portfolioSearch::parseAnswer(answer);
    if (!decoded) {
        m_store.reportFailure(lcStore(), noAnswer, QStringLiteral("AI search: no answer object in the reply"));
        return;
    }
    std::vector<AISearchHit> hits = portfolioSearch::matchHits(*decoded, m_store.state().cachedFolders);
    // Empty results are not kept, so that asking again asks the AI again.
    if (!hits.empty())
        m_state.aiSearchCache.insert(query, hits);
    if (m_state.aiSearchQuery != query)
        return;
    const qsizetype count = qsizetype(hits.size());
    m_state.aiSearchHits = std::move(hits);
    m_store.reportStatus(lcStore(), portfolioSearch::resultStatus(query, count));
}

void SearchStore::endAISearch()
{
    m_state.aiSearching = false;
    Q_EMIT aiSearchChanged();
}

std::vector<AISearchHit> SearchStore::aiHits(const QString& query) const
{
    if (m_state.aiSearchQuery != query.trimmed())
        return {};
    return m_state.aiSearchHits;
}

bool SearchStore::aiFoundNothing(const QString& query) const
{
    return !m_state.aiSearching && m_state.aiSearchQuery == query.trimmed() && m_state.aiSearchHits.empty();
}

} // namespace tavrin
