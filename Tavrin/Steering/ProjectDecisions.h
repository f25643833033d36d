#pragma once

// Deciding and undoing one project, as the user's choice or a rule's. Each write reports on the
// status line only once it has succeeded; a failure says "⚠️ … not saved" and is logged.

#include "Tavrin/ReadModel/SteeringItem.h"
#include "Tavrin/Records/PortfolioDecision.h"
#include "Tavrin/Records/ProjectScanner.h"
#include "common/Result.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

namespace tavrin {

class BulkDecisions;
class DecisionWrites;
class WibbeltStore;

class ProjectDecisions final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProjectDecisions)

public:
    using Verdict = PortfolioDecision::Verdict;
    using Clock = std::function<QDateTime()>;

    // `clock` is the steering's, read at each call; an accepted proposal is a batch of one.
    ProjectDecisions(WibbeltStore& store, const Clock& clock, DecisionWrites& writes, BulkDecisions& bulk,
                     QObject* parent = nullptr);

    QCoro::Task<> decide(QUuid id, Verdict verdict, std::optional<QString> mergeInto, std::optional<QString> reason,
                         PortfolioDecision::Source source);
    // The same, and what became of it: nothing once the record is written, else why not (the
    // status line's words when the write failed).
    QCoro::Task<std::optional<QString>> decideRecorded(QUuid id, Verdict verdict, std::optional<QString> mergeInto,
                                                       std::optional<QString> reason, PortfolioDecision::Source source);
    // The views' one-click choice: the proposal's own verdict (and target) on a row that is not
    // open accepts the proposal; anything else is the user's decision.
    QCoro::Task<> choose(SteeringItem item, Verdict verdict, std::optional<QString> mergeInto);

    // False when the project is unknown or has no decision; else the undo is under way.
    bool undoDecision(QUuid id);
    QCoro::Task<> undoDecisionTask(QUuid id);
    // The undo, and what became of it: nothing once the record is written, else why not (the
    // status line's words when the write failed).
    QCoro::Task<std::optional<QString>> undoDecisionRecorded(QUuid id);

private:
    using DiscoveredProject = ProjectScanner::DiscoveredProject;
    enum class Claim { toDecide, toUndo };
    // The project found and its write claimed (waiting while another write of it runs); else
    // why not: unknown, without the decision an undo takes back, or the steering gone meanwhile.
    QCoro::Task<Result<DiscoveredProject>> claimProject(QUuid id, Claim claim);

    WibbeltStore& m_store;
    const Clock& m_clock;
    DecisionWrites& m_writes;
    BulkDecisions& m_bulk;
};

} // namespace tavrin
