/*
 * Runs one AI search as a detached coroutine and publishes its progress through a single change
 * signal. A request is answered from the per-query cache or sets the running flag and goes on to
 * the provider setup, the project list and the model call, the last two on the I/O pool. The
 * answer is then matched and stored, and the flag is cleared. State is touched outside the pool
 * jobs, and after a suspension only once the object is known to be alive.
 */
#include "Tavrin/Projects/AISearchStore.h"

#include "Tavrin/AI/AIProvider.h"
#include "Tavrin/Projects/AISearchRules.h"
#include "Tavrin/Store/PortfolioSearch.h"
#include "Tavrin/Store/SearchStore.h"
#include "Tavrin/Store/StoreLog.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/RunOnIoPool.h"

#include <QPointer>

namespace tavrin {

namespace {

const QString noProvider = QStringLiteral("No AI provider set up");
const QString noAnswer = QStringLiteral("AI search got no answer");

} // namespace

AISearchStore::AISearchStore(WibbeltStore& store) : m_store(store)
{
}

AISearchStore::~AISearchStore()
{
    // The model call holds a token of this source, so a request still running on the pool can
    // learn that its result is no longer wanted.
    m_stop.request_stop();
}

void AISearchStore::aiSearch(const QString& query)
{
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty() || m_state.aiSearching)
        return;
    // Set before the cache lookup, because aiHits() hands out hits only for the query recorded
    // here, cached or not.
    m_state.aiSearchQuery = trimmed;
    const auto cached = m_state.aiSearchCache.constFind(trimmed);
    if (cached != m_state.aiSearchCache.constEnd()) {
        m_state.aiSearchHits = *cached;
        Q_EMIT aiSearchChanged();
        return;
    }
    // The flag must be up before the coroutine starts: a QCoro task runs at once until its first
    // suspension, and a listener of the signal may call aiSearch() again.
    m_state.aiSearching = true;
    m_state.aiSearchHits.clear();
    Q_EMIT aiSearchChanged();
    runAISearch(trimmed, portfolioSearch::sourcesOf(m_store.state().cachedFolders)); // detached
}

QCoro::Task<> AISearchStore::runAISearch(QString query, std::vector<SearchSource> sources)
{
    // The task is detached and can outlive this object. The guarded pointer becomes null on
    // destruction and is checked before members are used again.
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
    // Reached with or without an answer; when askAI() gave none, it has already reported why or
    // the catch above has.
    endAISearch();
}

QCoro::Task<std::optional<QString>> AISearchStore::askAI(QString query, std::vector<SearchSource> sources)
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
    // Counted before the move below, which leaves the vector without its projects for the prompt.
    const qsizetype projectCount = qsizetype(sources.size());
    const std::function<QString()> listProjects = [sources = std::move(sources), read = m_store.search().docReader()] {
        return aiSearchRules::projectList(sources, read);
    };
    const QString projects = co_await runOnIoPool(listProjects);
    if (!self)
        co_return std::nullopt;
    // The job owns copies of all it needs, including a share of the provider, so it never reaches
    // back into this object from the worker thread.
    const std::function<QString()> ask = [provider, stop = m_stop.get_token(),
                                          prompt = aiSearchRules::aiSearchPrompt(projectCount, query, projects),
                                          model = aiSearchRules::aiSearchModel(m_store.state().config)] {
        return provider->complete(prompt, model, stop);
    };
    QString answer = co_await runOnIoPool(ask);
    co_return answer;
}

void AISearchStore::applyAnswer(const QString& query, const QString& answer)
{
    const std::optional<AISearchAnswer> decoded = aiSearchRules::parseAnswer(answer);
    if (!decoded) {
        m_store.reportFailure(lcStore(), noAnswer, QStringLiteral("AI search: no answer object in the reply"));
        return;
    }
    // Matched against the folders cached now, not the list sent with the prompt, so a project that
    // left the cache meanwhile is dropped.
    std::vector<AISearchHit> hits = aiSearchRules::matchHits(*decoded, m_store.state().cachedFolders);
    // Empty results are not kept, so that asking again asks the AI again.
    if (!hits.empty())
        m_state.aiSearchCache.insert(query, hits);
    if (m_state.aiSearchQuery != query)
        return;
    const qsizetype count = qsizetype(hits.size());
    m_state.aiSearchHits = std::move(hits);
    m_store.reportStatus(lcStore(), aiSearchRules::resultStatus(query, count));
}

void AISearchStore::endAISearch()
{
    m_state.aiSearching = false;
    // Sent after the flag is cleared, so listeners see the new hits and the finished state
    // together.
    Q_EMIT aiSearchChanged();
}

std::vector<AISearchHit> AISearchStore::aiHits(const QString& query) const
{
    // Before the first search the stored query is absent, which equals no string, not even an
    // empty one.
    if (m_state.aiSearchQuery != query.trimmed())
        return {};
    return m_state.aiSearchHits;
}

bool AISearchStore::aiFoundNothing(const QString& query) const
{
    return !m_state.aiSearching && m_state.aiSearchQuery == query.trimmed() && m_state.aiSearchHits.empty();
}

} // namespace tavrin
