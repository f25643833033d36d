#pragma once

// The steps that adjust the proposals of proposeOwn with more context than one project's
// signals: foreign repositories and forks, expired parks, vanished merge targets, open work on
// GitHub and the limit of clear continues. Applied by the row builder in this order.

#include "Tavrin/ReadModel/RepoOpenWork.h"
#include "Tavrin/ReadModel/SteeringProposal.h"
#include "Tavrin/Steering/SteeringSignals.h"

#include <QDateTime>
#include <QHash>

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
// What each lower-cased name counts as: the first row's decision, else its proposal.
QHash<QString, PortfolioDecision::Verdict> effectiveVerdicts(const std::vector<MergeRow>& rows);
// One proposal withdrawn when its merge target counts as stopped or merged.
Proposal resolveMergeTarget(Proposal proposal, const QHash<QString, PortfolioDecision::Verdict>& effective);

// A stop proposal weighed against what waits on GitHub.
Proposal weighOpenWork(const Proposal& proposal, const std::optional<RepoOpenWork>& openWork);

struct ContinueRow {
    Proposal proposal;
    std::optional<PortfolioDecision> decision;
    std::optional<qint64> staleDays;
};
// At most `limit` projects keep a clear course to continue; same order.
std::vector<Proposal> capClearContinue(const std::vector<ContinueRow>& rows, qint64 limit);
// A row the limit of clear continues weighs: undecided with a clear continue proposal.
bool clearContinue(const ContinueRow& row);
// A clear continue beyond the limit: probable, no longer clear.
Proposal overLimit(Proposal proposal, qint64 limit);

} // namespace tavrin::SteeringEngine
