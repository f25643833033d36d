#include "Tavrin/Knowledge/KnowledgeStore.h"

#include "Tavrin/AI/Embedder.h"
#include "Tavrin/Knowledge/AskPrompt.h"
#include "Tavrin/Knowledge/CapabilityIndex.h"
#include "Tavrin/Knowledge/PortfolioBrief.h"
#include "Tavrin/Knowledge/ProjectEssence.h"
#include "Tavrin/Store/ScanStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/RunOnIoPool.h"

#include <QPointer>

#include <memory>

namespace tavrin {

KnowledgeStore::KnowledgeStore(WibbeltStore& store) : m_store(store)
{
}

KnowledgeStore::~KnowledgeStore() = default;

void KnowledgeStore::rebuildCapabilityIndex()
{
    rebuild(); // runs on by itself
}

QCoro::Task<> KnowledgeStore::rebuild()
{
    const quint64 generation = ++m_generation;
    std::vector<ProjectCapability> collected = capabilityIndex::collect(m_store.state().cachedFolders);
    if (collected.empty()) {
        if (!m_index.empty()) {
            m_index.clear();
            Q_EMIT indexChanged();
        }
        co_return;
    }
    QPointer self(this);
    const std::function<std::vector<IndexedCapability>()> embed = [collected = std::move(collected)] {
        return capabilityIndex::embed(collected);
    };
    std::vector<IndexedCapability> index = co_await runOnIoPool(embed);
    if (!self || generation != m_generation)
        co_return;
    m_index = std::move(index);
    Q_EMIT indexChanged();
    m_store.foldersChanged();
}

std::vector<CapabilityHit> KnowledgeStore::searchPortfolio(const QString& query, qsizetype top, float minimum) const
{
    return capabilitySearch::searchText(m_index, query, top, minimum);
}

QCoro::Task<std::vector<CapabilityHit>> KnowledgeStore::searchInBackground(QString query)
{
    const std::function<std::vector<CapabilityHit>()> search = [index = m_index, query] {
        return capabilitySearch::searchText(index, query);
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

QCoro::Task<> KnowledgeStore::warm()
{
    std::vector<std::pair<QUuid, QString>> essences;
    for (const FolderCache& row : m_store.state().cachedFolders) {
        if (!row.data || !row.gemScore())
            continue;
        QString essence = projectEssence(row);
        if (!m_projectEmbeddings.contains(row.id) || m_embeddedEssences.value(row.id) != essence)
            essences.emplace_back(row.id, std::move(essence));
    }
    if (essences.empty())
        co_return;
    QPointer self(this);
    const std::function<QHash<QUuid, std::vector<float>>()> embed = [essences] {
        QHash<QUuid, std::vector<float>> vectors;
        for (const auto& [id, essence] : essences) {
            if (std::optional<std::vector<float>> vector = Embedder::embed(essence))
                vectors.insert(id, std::move(*vector));
        }
        return vectors;
    };
    const QHash<QUuid, std::vector<float>> vectors = co_await runOnIoPool(embed);
    if (!self || vectors.isEmpty())
        co_return;
    for (const auto& [id, essence] : essences) {
        if (vectors.contains(id)) {
            m_projectEmbeddings.insert(id, vectors.value(id));
            m_embeddedEssences.insert(id, essence);
        }
    }
    Q_EMIT projectEmbeddingsChanged();
    m_store.foldersChanged();
}

QCoro::Task<QString> KnowledgeStore::askPortfolio(QString question)
{
    QPointer self(this);
    co_await m_store.setupProvider();
    if (!self)
        co_return askPrompt::failed;
    const std::shared_ptr<AIProvider> provider = m_store.aiProvider();
    if (!provider)
        co_return askPrompt::noProvider;
    const std::vector<CapabilityHit> hits = searchPortfolio(question);
    const QString context = hits.empty() ? portfolioBrief() : askPrompt::contextOf(hits);
    const std::function<std::optional<QString>()> ask =
        [provider, prompt = askPrompt::prompt(question, context),
         model = ScanStore::modelFor(m_store.state().config, true)]() -> std::optional<QString> {
        try {
            return provider->complete(prompt, model, {});
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };
    const std::optional<QString> answer = co_await runOnIoPool(ask);
    co_return answer.value_or(askPrompt::failed);
}

} // namespace tavrin
