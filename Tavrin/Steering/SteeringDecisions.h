#pragma once

// The decisions the steering operations write, built as values: what a choice, an accepted
// proposal or a batch decides, and how a new decision takes one step of history from the one
// it replaces. The history is attached when the decision is written, from the record as it is
// then, so that two quick decisions on one project chain in the order they were made.

#include "Tavrin/ReadModel/SteeringItem.h"
#include "Tavrin/Records/PortfolioDecision.h"

#include <QDateTime>

#include <optional>

namespace tavrin::SteeringDecisions {

using Verdict = PortfolioDecision::Verdict;

// A park is looked at again 90 days after it was decided.
constexpr qint64 reviewSeconds = 7776000;

// A decision without history: the merge target kept only for merge, a review date only for
// park, the reason "Decided by you" when none is given.
PortfolioDecision made(Verdict verdict, const std::optional<QString>& mergeInto, const std::optional<QString>& reason,
                       PortfolioDecision::Source source, const QDateTime& now);
// The rules' proposal accepted: its verdict, reasons joined with " · ", its merge target for merge.
PortfolioDecision accepted(const SteeringEngine::Proposal& proposal, const QDateTime& now);
// "Over the limit of 7 active projects · nothing happened for 40 days" (or "· no git scan").
QString overLimitReason(qint64 limit, const std::optional<qint64>& staleDays);

// `decision` with one step of history: `existing`'s six fields as its previous (its own history
// dropped) and the retired flag from before the chain began (the existing decision's, else
// the record's).
PortfolioDecision chained(PortfolioDecision decision, const std::optional<PortfolioDecision>& existing,
                          bool recordRetired);
PortfolioDecision::Previous previousOf(const PortfolioDecision& decision);

// The status line after a decision: "Park: Notes app".
QString decidedText(Verdict verdict, const QString& name);
// "↩︎ Notes open again" or "↩︎ Notes back to: Park".
QString undoneText(const QString& name, const std::optional<PortfolioDecision>& restored);

} // namespace tavrin::SteeringDecisions
