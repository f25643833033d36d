/*
 * Keeps the capability index with its matrix and the project vectors up to date, and answers
 * searches and questions from them. A scan asks the AI about one project after another, writes
 * each answer to the project's record, rereads that row and finally rebuilds the index from the
 * rows. Embedding for the index and the project vectors runs on the IO pool, and the coroutines
 * take up the result only after checking that the store still exists. Counters tell a late result
 * from the newest one, so an older run does not overwrite what a later one was asked for.
 */
#include "Tavrin/Knowledge/KnowledgeStore.h"

#include "Tavrin/AI/AnswerOrNothing.h"
#include "Tavrin/AI/Embedder.h"
#include "Tavrin/Knowledge/AskPrompt.h"
#include "Tavrin/Knowledge/CapabilityIndex.h"
#include "Tavrin/Knowledge/KnowledgeLog.h"
#include "Tavrin/Knowledge/KnowledgeScanOutcome.h"
#include "Tavrin/PortfolioDigests/PortfolioBrief.h"
#include "Tavrin/Store/ProjectCache.h"
#include "Tavrin/Store/ProjectEssence.h"
#include "Tavrin/Store/ScanStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/RunOnIoPool.h"
#include "common/WibbeltLogger.h"

#include <QPointer>

#include <memory>

namespace tavrin {

namespace {

// An answer without capabilities leaves an empty list in a report that has none, so that the
// stamp counts (a report without a list lost it to an analysis); a list found earlier stays.
bool takesEmptyList(const ProjectScanner& scanner, const ProjectScanner::DiscoveredProject& project)
{
    // Reads the record from its file. With no record or no report there is nothing to put an empty
    // list into, and the answer is false.
    const std::optional<WibbeltData> record = scanner.readWibbeltFile(ProjectScanner::recordPath(project.path));
    return record && record->report && !record->report->capabilities;
}

} // namespace

// Index and matrix start as empty objects, not null pointers, so a search before the first rebuild
// finds nothing and needs no check.
KnowledgeStore::KnowledgeStore(WibbeltStore& store)
    : m_store(store),
      m_index(std::make_shared<const std::vector<IndexedCapability>>()),
      m_matrix(std::make_shared<const CapabilityMatrix>())
{
}

KnowledgeStore::~KnowledgeStore() = default;

void KnowledgeStore::rebuildCapabilityIndex()
{
    rebuild(); // runs on by itself
}

QCoro::Task<> KnowledgeStore::rebuild()
{
    // Each rebuild takes a new number, even one that ends early with nothing to embed; an older
    // one still at work then drops its result.
    const quint64 generation = ++m_generation;
    // Copied out of the state here, so the worker does not read rows that may be replaced
    // meanwhile.
    std::vector<ProjectCapability> collected = capabilityIndex::collect(m_store.state().cachedFolders);
    if (collected.empty()) {
        // Announced only when an index was there before; going from empty to empty changes nothing
        // for a view.
        if (!m_index->empty()) {
            m_index = std::make_shared<const std::vector<IndexedCapability>>();
            m_matrix = std::make_shared<const CapabilityMatrix>();
            Q_EMIT indexChanged();
        }
        co_return;
    }
    QPointer self(this);
    using Built = std::pair<std::vector<IndexedCapability>, CapabilityMatrix>;
    const std::function<Built()> embed = [collected = std::move(collected)] {
        std::vector<IndexedCapability> index = capabilityIndex::embed(collected);
        // Built before the index is moved below. The matrix holds positions and its own copy of
        // the vectors, no pointers into the index, so the move does not disturb it.
        CapabilityMatrix matrix(index);
        return Built{std::move(index), std::move(matrix)};
    };
    Built built = co_await runOnIoPool(embed);
    // `self` is tested first, because m_generation must not be read once the store is gone.
    if (!self || generation != m_generation)
        co_return;
    // Index and matrix are replaced together, with no suspension in between, because the positions
    // in a matrix fit only its own index. A background search still running keeps the former pair
    // through its shared pointers.
    m_index = std::make_shared<const std::vector<IndexedCapability>>(std::move(built.first));
    m_matrix = std::make_shared<const CapabilityMatrix>(std::move(built.second));
    Q_EMIT indexChanged();
}

std::vector<CapabilityHit> KnowledgeStore::searchPortfolio(const QString& query, qsizetype top, float minimum) const
{
    // Embeds and searches on the calling thread; searchInBackground() does the same work on the
    // pool.
    return capabilitySearch::searchText(*m_index, *m_matrix, query, top, minimum);
}

QCoro::Task<std::vector<CapabilityHit>> KnowledgeStore::searchInBackground(QString query)
{
    // Captures both shared pointers and the text, not `this`, so a rebuild or the end of the store
    // during the search leaves its data intact.
    const std::function<std::vector<CapabilityHit>()> search = [index = m_index, matrix = m_matrix, query] {
        return capabilitySearch::searchText(*index, *matrix, query);
    };
    co_return co_await runOnIoPool(search);
}

QString KnowledgeStore::portfolioBrief() const
{
    return portfolioBrief::brief(m_store.state().cachedFolders);
}

void KnowledgeStore::warmProjectEmbeddings()
{
    warm(); // runs on by itself
}

// The rows of the projects looked for are found by their places, not by a pass over every row:
// a decision replaces one row of a long list.
std::vector<size_t> KnowledgeStore::rowsToLook(const QSet<QUuid>* look) const
{
    // Without `look` every row is wanted. The result holds positions in cachedFolders and is good
    // only until that list changes.
    const std::vector<FolderCache>& rows = m_store.state().cachedFolders;
    const QHash<QUuid, qsizetype>* places = look ? &m_store.cache().placesAfter(*look) : nullptr;
    std::vector<size_t> positions;
    // A project with two rows has them both looked at, as a pass over every row does.
    if (!places || places->size() != qsizetype(rows.size())) {
        for (size_t at = 0; at < rows.size(); ++at)
            if (!look || look->contains(rows[at].id))
                positions.push_back(at);
        return positions;
    }
    // An id that no longer has a row is passed over.
    for (const QUuid& id : *look)
        if (const auto at = places->constFind(id); at != places->cend())
            positions.push_back(size_t(*at));
    // A set has no fixed order; sorting gives the order a pass over all rows would give.
    std::sort(positions.begin(), positions.end());
    return positions;
}

QCoro::Task<> KnowledgeStore::warm()
{
    // After a row or a few were replaced, those rows (and those whose vector did not come) are
    // all that can need a vector: a scan replaces its rows one by one.
    const std::optional<QSet<QUuid>> replaced = m_warmedAt < 0 ? std::nullopt : m_store.rowsReplacedSince(m_warmedAt);
    // Moved on only after the line above has used the old value, so the next warm-up asks for what
    // was replaced from here on.
    m_warmedAt = m_store.steeringGeneration();
    // The ids left without a vector last time are taken out here and looked at again; those that
    // fail once more are put back below. When all rows are looked at, they are covered by that
    // pass.
    QSet<QUuid> look = std::exchange(m_unwarmed, {});
    if (replaced)
        look.unite(*replaced);
    // Marks the rows queued by this run, so that overlapping warm-ups can tell whose result
    // counts.
    const quint64 ticket = ++m_warmings;
    std::vector<std::pair<QUuid, QString>> essences;
    const std::vector<FolderCache>& rows = m_store.state().cachedFolders;
    for (size_t at : rowsToLook(replaced ? &look : nullptr)) {
        const FolderCache& row = rows[at];
        ++m_warmLooks;
        if (!row.data || !row.gemScore())
            continue;
        QString essence = projectEssence(row);
        // A row is embedded again only when it has no vector or its text differs from the one its
        // vector was made of; a replaced row with the same essence costs no embedding.
        if (!m_projectEmbeddings.contains(row.id) || m_embeddedEssences.value(row.id) != essence) {
            m_queuedBy.insert(row.id, ticket);
            essences.emplace_back(row.id, std::move(essence));
        }
    }
    if (essences.empty())
        co_return;
    QPointer self(this);
    const std::function<QHash<QUuid, std::vector<float>>()> embed = [essences] {
        QHash<QUuid, std::vector<float>> vectors;
        for (const auto& [id, essence] : essences) {
            if (std::optional<std::vector<float>> vector = Embedder::embed(essence))
                vectors[id] = std::move(*vector); // QHash::insert would copy it
        }
        return vectors;
    };
    const QHash<QUuid, std::vector<float>> vectors = co_await runOnIoPool(embed);
    if (!self)
        co_return;
    // If run 3 queued a row and run 4 queued it again with a new text, m_queuedBy holds 4: run 3
    // leaves the row alone whichever of the two finishes first.
    for (const auto& [id, essence] : essences) {
        // A later warm-up that asked for the row's vector again has the newer text.
        if (m_queuedBy.value(id) != ticket)
            continue;
        m_queuedBy.remove(id);
        // A former vector stays in use when the new text did not embed, and the id is noted for
        // the next warm-up.
        if (!vectors.contains(id)) {
            m_unwarmed.insert(id);
            continue;
        }
        m_projectEmbeddings.insert(id, vectors.value(id));
        m_embeddedEssences.insert(id, essence);
    }
    if (vectors.isEmpty())
        co_return;
    Q_EMIT projectEmbeddingsChanged();
}

// Starts a scan over the projects known at this moment; a call during a running scan does nothing.
// With `force` every project is asked, otherwise only the stale ones.
void KnowledgeStore::capabilityScan(bool force)
{
    if (m_store.state().isScanning)
        return;
    m_store.set(&StoreState::scanMode, ScanMode::Ai);
    m_store.scans().startScan([this, projects = m_store.state().discoveredProjects, force](std::stop_token stop) {
        return runCapabilityScan(projects, force, std::move(stop));
    });
}

// Runs one scan from start to end: sets up the provider, picks the projects, asks about them in
// turn and reports. Having no provider or no work skips the loop but still reaches the clean-up
// and the rebuild at the end. After each await `self` is checked before a member is used.
QCoro::Task<> KnowledgeStore::runCapabilityScan(std::vector<ProjectScanner::DiscoveredProject> projects, bool force,
                                                std::stop_token stop)
{
    QPointer self(this);
    // Set before the first await, so that a second call of capabilityScan() meets its guard while
    // the provider is being set up.
    m_store.set(&StoreState::isScanning, true);
    co_await m_store.setupProvider();
    if (!self)
        co_return;
    // The shared pointer is also captured by each worker task, so the provider outlives a question
    // in progress.
    const std::shared_ptr<AIProvider> provider = m_store.aiProvider();
    std::vector<ProjectScanner::DiscoveredProject> work;
    if (!provider)
        m_store.reportFailure(lcKnowledge(), QStringLiteral("No AI provider"));
    else {
        if (force)
            work = projects;
        else {
            // Named before the await: GCC 12 mishandles a co_await inside a conditional.
            QCoro::Task<std::vector<ProjectScanner::DiscoveredProject>> stale = m_store.cache().staleProjects(
                projects, ScanTier::Capability);
            work = co_await stale;
            if (!self)
                co_return;
        }
        if (work.empty())
            m_store.reportSuccess(lcKnowledge(), QStringLiteral("Knowledge up to date — nothing to scan"));
    }
    if (!work.empty()) {
        const qint64 total = qint64(work.size());
        // With 10 projects of which 3 are stale this is 7, and the line reads "7/10 up to date ·
        // scanning 3…".
        const qint64 upToDate = qint64(projects.size()) - total;
        m_store.set(&StoreState::scanTotal, total);
        m_store.set(&StoreState::scanCompleted, qint64(0));
        m_store.reportStatus(lcKnowledge(),
                             !force && upToDate >= 1 ? QStringLiteral("🧠 %1/%2 up to date · scanning %3…")
                                                           .arg(upToDate)
                                                           .arg(projects.size())
                                                           .arg(total)
                                                     : QStringLiteral("🧠 Knowledge scan: 0/%1…").arg(total));
        const QString model = ScanStore::modelFor(m_store.state().config, false);
        KnowledgeScanOutcome outcome{.total = total};
        for (size_t index = 0; index < work.size(); ++index) {
            const ProjectScanner::DiscoveredProject project = work[index];
            // A stop is noticed between projects as well as through the token given to the
            // provider. Answers already written stay, and the closing line shows how far the scan
            // came, such as 2/5.
            if (stop.stop_requested())
                break;
            m_store.set(&StoreState::currentScanProject, std::optional(project.name));
            // The failure, else nothing, and how many capabilities the answer named.
            using Answer = std::pair<QString, qint64>;
            // The worker gets copies and shared pointers, and exceptions are turned into text
            // inside it, so one failed project does not end the scan.
            const std::function<Answer()> scan = [provider, scanner = m_store.scanner(), project, model, stop] {
                try {
                    const std::vector<Capability> found = provider->capabilities(project.path, model, stop);
                    // An empty answer is written only where the report has no list yet; otherwise
                    // the list found earlier is kept.
                    if (!found.empty() || takesEmptyList(*scanner, project))
                        scanner->updateCapabilities(project, found);
                    // The stamp comes after the list is written. If the question or the writing
                    // throws, this line is not reached and the project gets no new stamp.
                    scanner->recordTier(ScanTier::Capability, project);
                    return Answer{QString(), qint64(found.size())};
                } catch (const std::exception& error) {
                    return Answer{QString::fromUtf8(error.what()), 0};
                }
            };
            const auto [failure, found] = co_await runOnIoPool(scan);
            if (!self)
                co_return;
            if (!failure.isEmpty())
                WibbeltLogger::write(lcKnowledge(), QtCriticalMsg,
                                     QStringLiteral("capability scan ") + project.name + QStringLiteral(": ")
                                         + failure);
            // Brings the project's row up to date with its record, since the rebuild at the end
            // collects from the rows. It is done after a failure as well.
            QCoro::Task<> reread = m_store.cache().refreshOne(project);
            co_await reread;
            if (!self)
                co_return;
            outcome.count(found, !failure.isEmpty());
            const qint64 done = m_store.state().scanCompleted + 1;
            m_store.set(&StoreState::scanCompleted, done);
            m_store.reportStatus(lcKnowledge(), QStringLiteral("🧠 Knowledge scan: %1/%2").arg(done).arg(total));
        }
        // Tested first, because a scan that failed throughout also has failed > 0 and would
        // otherwise be reported as partly failed.
        if (outcome.failedThroughout())
            m_store.reportFailure(lcKnowledge(), outcome.line());
        else if (outcome.failed > 0)
            m_store.reportPartlyFailed(lcKnowledge(), outcome.line());
        else
            m_store.reportSuccess(lcKnowledge(), outcome.line());
    }
    {
        // The block ends the batch after the four values are reset and before the rebuild starts.
        const WibbeltStore::Batch batch(m_store);
        m_store.set(&StoreState::isScanning, false);
        m_store.set(&StoreState::currentScanProject, std::optional<QString>());
        m_store.set(&StoreState::scanTotal, qint64(0));
        m_store.set(&StoreState::scanCompleted, qint64(0));
    }
    rebuildCapabilityIndex();
}

// Answers with the model's text or with one of the fixed failure lines of askPrompt, so a caller
// gets something to show in each case.
QCoro::Task<QString> KnowledgeStore::askPortfolio(QString question)
{
    QPointer self(this);
    co_await m_store.setupProvider();
    if (!self)
        co_return askPrompt::failed;
    const std::shared_ptr<AIProvider> provider = m_store.aiProvider();
    if (!provider)
        co_return askPrompt::noProvider;
    // Uses the default limits: at most 8 hits, each with a score of at least 0.2.
    const std::vector<CapabilityHit> hits = searchPortfolio(question);
    // When no capability comes close enough, the brief of the whole portfolio gives the model
    // something to answer from.
    const QString context = hits.empty() ? portfolioBrief() : askPrompt::contextOf(hits);
    // Prompt and model are worked out before the await. No member is used after it, so `self`
    // needs no second check.
    QCoro::Task<std::optional<QString>> asking = answerOrNothing(provider, askPrompt::prompt(question, context),
                                                                 ScanStore::modelFor(m_store.state().config, true));
    const std::optional<QString> answer = co_await asking;
    co_return answer.value_or(askPrompt::failed);
}

} // namespace tavrin
