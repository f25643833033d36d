#pragma once

// The steps that adjust the proposals of proposeOwn with more context than one project's
// signals: foreign repositories and forks, expired parks, vanished merge targets, open work on
// GitHub and the limit of clear continues. Applied by the row builder in this order.

#include "Tavrin/Steering/RepoOpenWork.h"
#include "Tavrin/Steering/SteeringProposal.h"
#include "Tavrin/Steering/SteeringSignals.h"

#include <QDateTime>

#include <vector>

namespace tavrin::SteeringEngine {

// Someone else's repository or a fork: the user decides (confidence open, "+fremd").
Proposal capForeign(const Proposal& proposal, const Signals& signals);

// A park whose review date passed with nothing happening since becomes a stop proposal.
Proposal reviewDuePark(const Proposal& proposal, const PortfolioDecision& decision,
                       const std::optional<QDateTime>& lastCommit, const std::optional<QDateTime>& gitScannedAt,
                       const std::optional<QDateTime>& lastSession, const Signals& signals, const QDateTime& now);

struct MergeRow {
    QString name;
    Proposal proposal;
    std::optional<PortfolioDecision> decision;
};
// Merge proposals whose target is itself stopped or merged are withdrawn; same order.
std::vector<Proposal> resolveMergeTargets(const std::vector<MergeRow>& rows);

// A stop proposal weighed against what waits on GitHub.
Proposal weighOpenWork(const Proposal& proposal, const std::optional<RepoOpenWork>& openWork);

struct ContinueRow {
    Proposal proposal;
    std::optional<PortfolioDecision> decision;
    std::optional<qint64> staleDays;
};
// At most `limit` projects keep a clear course to continue; same order.
std::vector<Proposal> capClearContinue(const std::vector<ContinueRow>& rows, qint64 limit);

} // namespace tavrin::SteeringEngine
