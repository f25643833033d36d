#include "Tavrin/Records/PortfolioDecision.h"

#include "common/Dates.h"
#include "common/Json.h"

namespace tavrin {

namespace {

// Older records carry the German default reason.
const QString legacyUserReason = QStringLiteral("vom User");
const QString userReason = QStringLiteral("Decided by you");

} // namespace

PortfolioDecision::Previous PortfolioDecision::Previous::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    Previous p;
    p.verdict = r.required<Verdict>(QStringLiteral("verdict"));
    p.mergeInto = r.optional<QString>(QStringLiteral("merge_into"));
    p.reason = r.required<QString>(QStringLiteral("reason"));
    p.source = r.required<Source>(QStringLiteral("source"));
    p.decidedAt = r.required<QString>(QStringLiteral("decided_at"));
    p.reviewAt = r.optional<QString>(QStringLiteral("review_at"));
    return p;
}

QJsonObject PortfolioDecision::Previous::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("verdict"), verdict)
        .set(QStringLiteral("reason"), reason)
        .set(QStringLiteral("source"), source)
        .set(QStringLiteral("merge_into"), mergeInto)
        .set(QStringLiteral("decided_at"), decidedAt)
        .set(QStringLiteral("review_at"), reviewAt)
        .object();
}

PortfolioDecision PortfolioDecision::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    PortfolioDecision d;
    d.verdict = r.required<Verdict>(QStringLiteral("verdict"));
    d.mergeInto = r.optional<QString>(QStringLiteral("merge_into"));
    d.reason = r.required<QString>(QStringLiteral("reason"));
    if (d.reason == legacyUserReason)
        d.reason = userReason;
    d.source = r.required<Source>(QStringLiteral("source"));
    d.decidedAt = r.required<QString>(QStringLiteral("decided_at"));
    d.reviewAt = r.optional<QString>(QStringLiteral("review_at"));
    d.retiredBefore = r.optional<bool>(QStringLiteral("retired_before"));
    // A broken history must not cost the decision itself.
    d.previous = r.tolerant<Previous>(QStringLiteral("previous"));
    return d;
}

QJsonObject PortfolioDecision::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("verdict"), verdict)
        .set(QStringLiteral("merge_into"), mergeInto)
        .set(QStringLiteral("reason"), reason)
        .set(QStringLiteral("source"), source)
        .set(QStringLiteral("decided_at"), decidedAt)
        .set(QStringLiteral("review_at"), reviewAt)
        .set(QStringLiteral("retired_before"), retiredBefore)
        .set(QStringLiteral("previous"), previous)
        .object();
}

QString PortfolioDecision::iso(const QDateTime& date)
{
    return dates::toIso8601(date);
}

std::optional<QDateTime> PortfolioDecision::date(const QString& text)
{
    return dates::parseIso8601(text);
}

bool PortfolioDecision::isReviewDue(const QDateTime& now) const
{
    if (verdict != Verdict::Park || !reviewAt)
        return false;
    const auto due = date(*reviewAt);
    return due && *due <= now;
}

PortfolioDecision::Undo PortfolioDecision::undone() const
{
    if (!previous)
        return {std::nullopt, retiredBefore.value_or(false)};
    PortfolioDecision restored;
    restored.verdict = previous->verdict;
    restored.mergeInto = previous->mergeInto;
    restored.reason = previous->reason;
    restored.source = previous->source;
    restored.decidedAt = previous->decidedAt;
    restored.reviewAt = previous->reviewAt;
    restored.retiredBefore = retiredBefore;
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
    return {};
}

} // namespace tavrin
