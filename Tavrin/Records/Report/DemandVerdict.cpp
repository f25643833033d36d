#include "Tavrin/Records/Report/DemandVerdict.h"

#include "common/Json.h"

namespace tavrin {

DemandVoice DemandVoice::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    DemandVoice record;
    record.role = r.required<QString>(QStringLiteral("role"));
    record.take = r.required<QString>(QStringLiteral("take"));
    return record;
}

QJsonObject DemandVoice::toJson() const
{
    return json::ObjectWriter().set(QStringLiteral("role"), role).set(QStringLiteral("take"), take).object();
}

DemandVerdict DemandVerdict::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    DemandVerdict record;
    record.demandScore = r.required<qint64>(QStringLiteral("demand_score"));
    record.audience = r.required<QString>(QStringLiteral("audience"));
    record.riskiestAssumption = r.required<QString>(QStringLiteral("riskiest_assumption"));
    record.cheapestProofStep = r.required<QString>(QStringLiteral("cheapest_proof_step"));
    record.verdict = r.required<QString>(QStringLiteral("verdict"));
    record.voices = r.optional<std::vector<DemandVoice>>(QStringLiteral("voices"));
    record.upside = r.optional<QString>(QStringLiteral("upside"));
    record.whyNow = r.optional<QString>(QStringLiteral("why_now"));
    return record;
}

QJsonObject DemandVerdict::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("demand_score"), demandScore)
        .set(QStringLiteral("audience"), audience)
        .set(QStringLiteral("riskiest_assumption"), riskiestAssumption)
        .set(QStringLiteral("cheapest_proof_step"), cheapestProofStep)
        .set(QStringLiteral("verdict"), verdict)
        .set(QStringLiteral("voices"), voices)
        .set(QStringLiteral("upside"), upside)
        .set(QStringLiteral("why_now"), whyNow)
        .object();
}

} // namespace tavrin
