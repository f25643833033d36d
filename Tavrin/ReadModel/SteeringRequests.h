#pragma once

// What other features ask of the steering: the facts they own handed in (the GitHub inventory,
// the resonance groups), a decision on one project, proposals accepted and a decision undone. The steering feature
// answers; a feature that asks never reaches its slice. Asked while no steering is attached, nothing happens.

#include "Tavrin/ReadModel/InventoryRepo.h"
#include "Tavrin/ReadModel/ResonanceGroup.h"
#include "Tavrin/ReadModel/SteeringItem.h"
#include "Tavrin/Records/PortfolioDecision.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace tavrin {

class SteeringRequests {
public:
    virtual void setGitHubInventory(std::vector<InventoryRepo> repos) = 0;
    // The groups with, per group id, the project its verdict says to merge into.
    virtual void setResonances(std::vector<ResonanceGroup> clusters, QHash<QUuid, QString> mergeTargets) = 0;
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
