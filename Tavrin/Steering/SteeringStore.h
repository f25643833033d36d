#pragma once

// The steering slice of the store. It owns its parts, each with a job of its own: the sources
// of the rows' inputs (the GitHub inventory and resonance clusters it reads from the read model,
// the agent activity it reads itself), the cached rows, the projects' activity for the activity
// feed, the notes other features keep on a project, the writes of decisions to the records, and
// the decisions on one project and in bulk. It fills the read model with the rows and the
// activity, opens its door (SteeringDoor) on its requests and answers each by handing it to the
// part it concerns.

#include "Tavrin/Steering/BulkDecisions.h"
#include "Tavrin/Steering/DecisionWrites.h"
#include "Tavrin/Steering/ProjectDecisions.h"
#include "Tavrin/Steering/SteeringActivity.h"
#include "Tavrin/Steering/SteeringNotes.h"
#include "Tavrin/Steering/SteeringRequests.h"
#include "Tavrin/Steering/SteeringRowCache.h"
#include "Tavrin/Steering/SteeringSources.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QUuid>

#include <functional>

namespace tavrin {

class SteeringStore final : public QObject, public SteeringRequests {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SteeringStore)

public:
    using Clock = std::function<QDateTime()>;

    explicit SteeringStore(WibbeltStore& store, QObject* parent = nullptr);
    ~SteeringStore() override;

    WibbeltStore& store() const { return m_store; }
    // The steering's clock, which every part reads: the store's.
    QDateTime now() const { return m_clock(); }

    SteeringSources& sources() { return m_sources; }
    const SteeringRowCache& rows() const { return m_rows; }
    const SteeringActivity& activity() const { return m_activity; }
    const SteeringNotes& notes() const { return m_notes; }
    const DecisionWrites& writes() const { return m_writes; }
    ProjectDecisions& decisions() { return m_decisions; }
    BulkDecisions& bulk() { return m_bulk; }

    // The git-only scan of exactly these projects; the ticks come back afterwards.
    QCoro::Task<> gitScan(QSet<QUuid> ids);

private:
    // The requests, answered for those that ask through the door; the steering's own callers
    // reach the part they need.
    QCoro::Task<> refreshClaudeActivity() override;
    QCoro::Task<> decide(QUuid id, PortfolioDecision::Verdict verdict, std::optional<QString> mergeInto,
                         std::optional<QString> reason, PortfolioDecision::Source source) override;
    QCoro::Task<> choose(SteeringItem item, PortfolioDecision::Verdict verdict,
                         std::optional<QString> mergeInto) override;
    QCoro::Task<> acceptProposals(std::vector<SteeringItem> items) override;
    bool undoDecision(QUuid id) override;

    WibbeltStore& m_store;
    // The store's clock, read through: the steering has none of its own.
    Clock m_clock;
    // Declared in the order they depend on one another: each is gone before those it reads.
    SteeringNotes m_notes;
    SteeringSources m_sources;
    SteeringRowCache m_rows;
    SteeringActivity m_activity;
    DecisionWrites m_writes;
    BulkDecisions m_bulk;
    ProjectDecisions m_decisions;
};

} // namespace tavrin
