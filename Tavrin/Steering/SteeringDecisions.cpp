/*
 * Builds the decision records and the texts about them, as plain functions of their arguments: the
 * time is passed in and nothing is stored. made creates a record and accepted does the same from a
 * proposal; chained then links a new record to the one it replaces, which gives an undo something
 * to go back to.
 */
#include "Tavrin/Steering/SteeringDecisions.h"

namespace tavrin::SteeringDecisions {

PortfolioDecision made(Verdict verdict, const std::optional<QString>& mergeInto, const std::optional<QString>& reason,
                       PortfolioDecision::Source source, const QDateTime& now)
{
    PortfolioDecision decision;
    decision.verdict = verdict;
    // A target passed with another verdict is dropped.
    if (verdict == Verdict::Merge)
        decision.mergeInto = mergeInto;
    // Only an absent reason gets the default; an empty one is kept as given.
    decision.reason = reason.value_or(QStringLiteral("Decided by you"));
    decision.source = source;
    decision.decidedAt = PortfolioDecision::iso(now);
    // Park alone gets a review date, reviewSeconds after the decision.
    if (verdict == Verdict::Park)
        decision.reviewAt = PortfolioDecision::iso(now.addSecs(reviewSeconds));
    return decision;
}

// Goes through made, so an accepted proposal to park gets its review date as well.
PortfolioDecision accepted(const SteeringEngine::Proposal& proposal, const QDateTime& now)
{
    return made(proposal.verdict, proposal.mergeInto, proposal.reasons.join(QStringLiteral(" · ")),
                PortfolioDecision::Source::Rule, now);
}

QString overLimitReason(qint64 limit, const std::optional<qint64>& staleDays)
{
    // Zero days is a known value and is printed; only an absent count reads "no git scan".
    const QString idle = staleDays
        ? QStringLiteral("nothing happened for ") + QString::number(*staleDays) + QStringLiteral(" days")
        : QStringLiteral("no git scan");
    return QStringLiteral("Over the limit of ") + QString::number(limit) + QStringLiteral(" active projects · ") + idle;
}

// The decision's own previous is not copied, so a record keeps one step of history and doesn't
// grow with each change.
PortfolioDecision::Previous previousOf(const PortfolioDecision& decision)
{
    return {decision.verdict, decision.mergeInto, decision.reason,
            decision.source,  decision.decidedAt, decision.reviewAt};
}

PortfolioDecision chained(PortfolioDecision decision, const std::optional<PortfolioDecision>& existing,
                          bool recordRetired)
{
    // The first known value is carried along. If the existing decision holds false and
    // recordRetired is now true, the result stays false; recordRetired counts only when no earlier
    // value exists.
    decision.retiredBefore = existing && existing->retiredBefore ? *existing->retiredBefore : recordRetired;
    decision.previous = existing ? std::optional(previousOf(*existing)) : std::nullopt;
    return decision;
}

QString decidedText(Verdict verdict, const QString& name)
{
    return PortfolioDecision::label(verdict) + QStringLiteral(": ") + name;
}

QString undoneText(const QString& name, const std::optional<PortfolioDecision>& restored)
{
    // Nothing restored means the project has no decision left, hence "open again"; otherwise the
    // text names the verdict that is back in force.
    if (!restored)
        return QStringLiteral("↩︎ ") + name + QStringLiteral(" open again");
    return QStringLiteral("↩︎ ") + name + QStringLiteral(" back to: ")
        + PortfolioDecision::label(restored->verdict);
}

} // namespace tavrin::SteeringDecisions
