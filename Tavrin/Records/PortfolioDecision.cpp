/*
 * Stores a decision about a project as JSON, tells when a parked one is due for review, and works
 * out what undoing it restores. The dates are kept as ISO 8601 text and parsed only when they are
 * compared. A decision carries at most the one before it in `previous`, so undoing goes back a
 * single step.
 */
#include "Tavrin/Records/PortfolioDecision.h"

#include "common/Dates.h"
#include "common/JsonFields.h"

namespace tavrin {

namespace {

// Older records carry the German default reason.
const QString legacyUserReason = QStringLiteral("vom User");
// fromJson puts this in place of the older default, so such a record carries the English text when
// it is next written.
const QString userReason = QStringLiteral("Decided by you");

constexpr auto portfolioDecisionPreviousFields = json::fields<PortfolioDecision::Previous>(
    json::field(u"verdict", &PortfolioDecision::Previous::verdict),
    json::field(u"merge_into", &PortfolioDecision::Previous::mergeInto),
    json::field(u"reason", &PortfolioDecision::Previous::reason),
    json::field(u"source", &PortfolioDecision::Previous::source),
    json::field(u"decided_at", &PortfolioDecision::Previous::decidedAt),
    json::field(u"review_at", &PortfolioDecision::Previous::reviewAt));

} // namespace

PortfolioDecision::Previous PortfolioDecision::Previous::fromJson(const QJsonValue& value)
{
    return portfolioDecisionPreviousFields.read(value);
}

QJsonObject PortfolioDecision::Previous::toJson() const
{
    return portfolioDecisionPreviousFields.write(*this);
}

namespace {

constexpr auto portfolioDecisionFields = json::fields<PortfolioDecision>(
    json::field(u"verdict", &PortfolioDecision::verdict), json::field(u"merge_into", &PortfolioDecision::mergeInto),
    json::field(u"reason", &PortfolioDecision::reason), json::field(u"source", &PortfolioDecision::source),
    json::field(u"decided_at", &PortfolioDecision::decidedAt), json::field(u"review_at", &PortfolioDecision::reviewAt),
    json::field(u"retired_before", &PortfolioDecision::retiredBefore),
    // A broken history must not cost the decision itself.
    json::field(u"previous", &PortfolioDecision::previous).tolerant());

} // namespace

PortfolioDecision PortfolioDecision::fromJson(const QJsonValue& value)
{
    PortfolioDecision decision = portfolioDecisionFields.read(value);
    // Only an exact match is replaced; a reason in other words stays as it was written.
    if (decision.reason == legacyUserReason)
        decision.reason = userReason;
    return decision;
}

QJsonObject PortfolioDecision::toJson() const
{
    return portfolioDecisionFields.write(*this);
}

QString PortfolioDecision::iso(const QDateTime& date)
{
    return dates::toIso8601(date);
}

std::optional<QDateTime> PortfolioDecision::date(const QString& text)
{
    return dates::parseIso8601(text);
}

// Only a parked decision can be due. A missing or unparsable date counts as not due, and a date
// equal to `now` is due already.
bool PortfolioDecision::isReviewDue(const QDateTime& now) const
{
    if (verdict != Verdict::Park || !reviewAt)
        return false;
    const auto due = date(*reviewAt);
    return due && *due <= now;
}

PortfolioDecision::Undo PortfolioDecision::undone() const
{
    // Without an earlier decision the result holds none, and the flag comes from retiredBefore,
    // with false when that was not recorded.
    if (!previous)
        return {std::nullopt, retiredBefore.value_or(false)};
    // `previous` of the restored decision stays empty, so undoing it again takes the branch above,
    // which is why retiredBefore has to be carried over.
    PortfolioDecision restored;
    restored.verdict = previous->verdict;
    restored.mergeInto = previous->mergeInto;
    restored.reason = previous->reason;
    restored.source = previous->source;
    restored.decidedAt = previous->decidedAt;
    restored.reviewAt = previous->reviewAt;
    restored.retiredBefore = retiredBefore;
    // Here the flag follows from the earlier verdict: false for Weiter, true for Park, Stopp and
    // Merge.
    return {restored, previous->verdict != Verdict::Weiter};
}

QString PortfolioDecision::label(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Weiter:
        return QStringLiteral("Continue");
    case Verdict::Park:
        return QStringLiteral("Park");
    case Verdict::Stopp:
        return QStringLiteral("Stop");
    case Verdict::Merge:
        return QStringLiteral("Merge");
    }
    // Reached only by a value outside the four cases, which gets an empty label.
    return {};
}

} // namespace tavrin
