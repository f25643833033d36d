/*
 * Derives a row's state from its decision, the rules' proposal and the time passed in, without
 * storing anything. reviewDue() is the base: once a park falls due it no longer counts as a
 * decision, and the row usually reads as open.
 */
#include "Tavrin/ReadModel/SteeringItem.h"

namespace tavrin {

bool SteeringItem::reviewDue(const QDateTime& now) const
{
    return !frozen && decision && decision->isReviewDue(now);
}

bool SteeringItem::inProgress(const QDateTime& now) const
{
    // hasDecision() comes first because it guarantees the decision that is dereferenced next.
    return inProgressSince && hasDecision(now) && decision->verdict == PortfolioDecision::Verdict::Weiter && !frozen;
}

SteeringEngine::Confidence SteeringItem::effectiveConfidence(const QDateTime& now) const
{
    // A "park-expired" proposal already takes the due review into account, so its own confidence
    // stands.
    if (reviewDue(now) && !proposal.ruleStartsWith(QLatin1String("park-expired")))
        return SteeringEngine::Confidence::Offen;
    return proposal.confidence;
}

bool SteeringItem::readyToArchive() const
{
    using Verdict = PortfolioDecision::Verdict;
    if (frozen || !decision || (decision->verdict != Verdict::Stopp && decision->verdict != Verdict::Merge))
        return false;
    // For a fork or a foreign repository, a stop or merge from any source but the user is not
    // enough.
    return !notYours() || decision->source == PortfolioDecision::Source::User;
}

std::optional<QDateTime> SteeringItem::reviewFallsDue() const
{
    // No clock is consulted, so the date returned may already have passed.
    if (frozen || !decision || decision->verdict != PortfolioDecision::Verdict::Park || !decision->reviewAt)
        return std::nullopt;
    return PortfolioDecision::date(*decision->reviewAt);
}

bool SteeringItem::isOpen(const QDateTime& now) const
{
    return effectiveConfidence(now) == SteeringEngine::Confidence::Offen;
}

bool SteeringItem::matches(const QString& search) const
{
    // The reasons are searched as one joined text. An empty search matches every row.
    QStringList texts{PortfolioDecision::label(proposal.verdict), proposal.reasons.join(QStringLiteral(" · "))};
    if (proposal.mergeInto)
        texts << *proposal.mergeInto;
    if (decision) {
        texts << PortfolioDecision::label(decision->verdict) << decision->reason;
        if (decision->mergeInto)
            texts << *decision->mergeInto;
    }
    for (const QString& text : std::as_const(texts))
        if (text.contains(search, Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace tavrin
