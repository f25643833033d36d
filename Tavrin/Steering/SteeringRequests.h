#pragma once

// What other features ask of the steering: the agents' activity read afresh, a decision on one
// project, proposals accepted and a decision undone. The steering answers; a feature that asks
// finds the requests behind the steering's door (SteeringDoor) and never reaches its slice.

#include "Tavrin/ReadModel/SteeringItem.h"
#include "Tavrin/Records/PortfolioDecision.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace tavrin {

class SteeringRequests {
public:
    // The agents' session activity read afresh; a newer read supersedes one still running.
    virtual QCoro::Task<> refreshClaudeActivity() = 0;
    // One decision, as the user's choice or a rule's.
    virtual QCoro::Task<> decide(QUuid id, PortfolioDecision::Verdict verdict, std::optional<QString> mergeInto,
                                 std::optional<QString> reason, PortfolioDecision::Source source) = 0;
    // The one-click choice: the proposal's own verdict accepts the proposal, any other is the
    // user's decision.
    virtual QCoro::Task<> choose(SteeringItem item, PortfolioDecision::Verdict verdict,
                                 std::optional<QString> mergeInto) = 0;
    // The rows' proposals taken as decisions.
    virtual QCoro::Task<> acceptProposals(std::vector<SteeringItem> items) = 0;
    // The project's last decision taken back; false when there is none to take back.
    virtual bool undoDecision(QUuid id) = 0;

protected:
    SteeringRequests() = default;
    ~SteeringRequests() = default;
    SteeringRequests(const SteeringRequests&) = default;
    SteeringRequests& operator=(const SteeringRequests&) = default;
};

} // namespace tavrin
