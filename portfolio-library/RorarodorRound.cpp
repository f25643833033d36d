#include "portfolio-library/RorarodorRound.h"

#include "common/Json.h"
#include "portfolio-library/RorarodorDate.h"

namespace tavrin {

QString RorarodorRound::Source::label() const
{
    if (*this == brisolde())
        return QStringLiteral("Simulation");
    if (*this == quillonkit())
        return QStringLiteral("Real testers");
    return rawValue;
}

RorarodorRound RorarodorRound::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    RorarodorRound round;
    round.date = r.optional<QString>(QStringLiteral("date"));
    round.round = r.optional<qint64>(QStringLiteral("round"));
    round.source = {r.required<QString>(QStringLiteral("source"))};
    round.checkId = r.optional<QString>(QStringLiteral("check_id"));
    round.qvnOrder = r.optional<QString>(QStringLiteral("qvn_order"));
    round.url = r.required<QString>(QStringLiteral("url"));
    round.live = r.required<bool>(QStringLiteral("live"));
    round.scores = r.required<RorarodorScores>(QStringLiteral("scores"));
    round.insight = r.required<QString>(QStringLiteral("insight"));
    return round;
}

QJsonObject RorarodorRound::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("date"), date)
        .set(QStringLiteral("round"), round)
        .set(QStringLiteral("source"), source.rawValue)
        .set(QStringLiteral("check_id"), checkId)
        .set(QStringLiteral("qvn_order"), qvnOrder)
        .set(QStringLiteral("url"), url)
        .set(QStringLiteral("live"), live)
        .set(QStringLiteral("scores"), scores)
        .set(QStringLiteral("insight"), insight)
        .object();
}

std::optional<QString> RorarodorRound::reference() const
{
    return source == Source::brisolde() ? checkId : qvnOrder;
}

std::optional<QDateTime> RorarodorRound::dateValue() const
{
    return date ? RorarodorDate::parse(*date) : std::nullopt;
}

} // namespace tavrin
