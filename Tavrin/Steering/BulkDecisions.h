#pragma once

// Decisions written together: proposals accepted, the ticked rows decided, the oldest active
// projects parked over the limit. A batch of more than one project is remembered (its ids and
// the stamps its records carry) for a one-step undo, which takes back only the decisions that
// are still those of the batch. Every batch reports on the status line once it is written.

#include "Tavrin/ReadModel/SteeringItem.h"
#include "Tavrin/Records/PortfolioDecision.h"
#include "Tavrin/Steering/DecisionWrites.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>
#include <vector>

namespace tavrin {

class SteeringRowCache;
class WibbeltStore;

class BulkDecisions final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BulkDecisions)

public:
    using Verdict = PortfolioDecision::Verdict;
    using Clock = std::function<QDateTime()>;

    // `clock` is the steering's, read at each call.
    BulkDecisions(WibbeltStore& store, const Clock& clock, DecisionWrites& writes, const SteeringRowCache& rows,
                  QObject* parent = nullptr);

    QCoro::Task<> acceptProposals(std::vector<SteeringItem> items);
    // What became of decisions written together: how many records were written, and the status
    // line's words when any could not be.
    struct Written {
        qsizetype written = 0;
        std::optional<QString> failure;
    };
    // The same as acceptProposals, and what became of them once the records are written.
    QCoro::Task<Written> acceptProposalsRecorded(std::vector<SteeringItem> items);
    // A merge needs a target: without one the batch is refused.
    QCoro::Task<> decideTicked(std::vector<SteeringItem> items, Verdict verdict,
                               std::optional<QString> mergeInto = std::nullopt);
    QCoro::Task<> parkOldestActive(std::vector<SteeringItem> items, qsizetype count);

    // The last batch of more than one project, its undo, and its banner hidden.
    const std::vector<QUuid>& lastBulkIds() const { return m_lastBulkIds; }
    QCoro::Task<> undoLastBulk();
    void hideLastBulk();

Q_SIGNALS:
    // The last batch (lastBulkIds and its stamps) was recorded, hidden or undone.
    void lastBulkChanged();

private:
    using DiscoveredProject = DecisionWrites::DiscoveredProject;
    struct Pair {
        DiscoveredProject project;
        PortfolioDecision decision; // without history: chained when written
    };
    struct BulkWork {
        DiscoveredProject project;
        QString stamp; // the batch's decidedAt the record must still carry
    };

    QCoro::Task<Written> writeBulk(std::vector<Pair> pairs, QString label);
    void clearLastBulk();
    void setStatus(const QString& text);

    WibbeltStore& m_store;
    const Clock& m_clock;
    DecisionWrites& m_writes;
    const SteeringRowCache& m_rows;
    std::vector<QUuid> m_lastBulkIds;
    QHash<QUuid, QString> m_lastBulkStamps;
};

} // namespace tavrin
