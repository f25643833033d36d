#pragma once

// Portfolio knowledge in the store: the capability index with the vectors of every recorded
// capability, the search over it, and the question to the portfolio answered by the AI. The
// index lives in memory and is rebuilt from the records; the vectors are made on a worker.
// Rebuilds are numbered: one that finishes after a later one has started is dropped, so an
// older index never replaces a newer one.

#include "Tavrin/Knowledge/CapabilitySearch.h"
#include "Tavrin/Knowledge/IndexedCapability.h"
#include "Tavrin/Records/ProjectScanner.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QUuid>

#include <memory>
#include <stop_token>
#include <vector>

namespace tavrin {

class WibbeltStore;

class KnowledgeStore final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KnowledgeStore)

public:
    explicit KnowledgeStore(WibbeltStore& store);
    ~KnowledgeStore() override;

    const std::vector<IndexedCapability>& capabilityIndex() const { return *m_index; }
    // Starts a rebuild and returns at once.
    void rebuildCapabilityIndex();
    // The rebuild itself; its result is dropped when a later rebuild started meanwhile.
    QCoro::Task<> rebuild();

    // Synchronous, for callers already off the page's keystrokes (the ask, the chat).
    std::vector<CapabilityHit> searchPortfolio(const QString& query, qsizetype top = capabilitySearch::defaultTop,
                                               float minimum = capabilitySearch::minScore) const;
    // The same on a worker, over the index as it is now (shared, never changed): what a search
    // field uses.
    QCoro::Task<std::vector<CapabilityHit>> searchInBackground(QString query);
    // Never fails: without a provider or when the call fails the answer says so.
    QCoro::Task<QString> askPortfolio(QString question);
    QString portfolioBrief() const;

    // The knowledge scan: asks the AI for the capabilities of the projects whose capability
    // stamp is missing or out of date (every project with `force`), stores what it finds, stamps
    // them and rebuilds the index. Runs as the store's scan; does nothing while a scan runs.
    void capabilityScan(bool force);
    QCoro::Task<> runCapabilityScan(std::vector<ProjectScanner::DiscoveredProject> projects, bool force,
                                    std::stop_token stop);

    // One vector per rated project, by the id of its cache row; in memory only.
    const QHash<QUuid, std::vector<float>>& projectEmbeddings() const { return m_projectEmbeddings; }
    // Makes the vectors of the rated projects that have none, or whose essence changed since
    // their vector was made (a project read again), on a worker; returns at once. After rows
    // were replaced only they are looked at, with those whose vector did not come.
    void warmProjectEmbeddings();
    QCoro::Task<> warm();
    // How many rows the warm-ups have looked at.
    qint64 warmLooks() const { return m_warmLooks; }

Q_SIGNALS:
    void indexChanged();
    void projectEmbeddingsChanged();

private:
    // The positions of the cached rows a warm-up looks at, in their order: every row, or only
    // those of the projects in `look`.
    std::vector<size_t> rowsToLook(const QSet<QUuid>* look) const;

    WibbeltStore& m_store;
    // Replaced whole by a rebuild, so that a search on a worker may go on holding the old one.
    std::shared_ptr<const std::vector<IndexedCapability>> m_index;
    std::shared_ptr<const CapabilityMatrix> m_matrix;
    quint64 m_generation = 0;
    QHash<QUuid, std::vector<float>> m_projectEmbeddings;
    QHash<QUuid, QString> m_embeddedEssences; // the text each vector was made from
    qint64 m_warmedAt = -1; // the steering generation the last warm-up looked at
    QSet<QUuid> m_unwarmed; // asked for, and no vector came
    QHash<QUuid, quint64> m_queuedBy; // the last warm-up that asked for each vector under way
    quint64 m_warmings = 0;
    qint64 m_warmLooks = 0;
};

} // namespace tavrin
