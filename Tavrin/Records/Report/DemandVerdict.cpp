/*
 * Converts a demand verdict and the voices it contains between JSON and structs. Each of the two
 * types has its own key table, which its reader and its writer share.
 */
#include "Tavrin/Records/Report/DemandVerdict.h"

#include "common/JsonFields.h"

namespace tavrin {

namespace {

constexpr auto demandVoiceFields = json::fields<DemandVoice>(json::field(u"role", &DemandVoice::role),
                                                             json::field(u"take", &DemandVoice::take));

} // namespace

DemandVoice DemandVoice::fromJson(const QJsonValue& value)
{
    return demandVoiceFields.read(value);
}

QJsonObject DemandVoice::toJson() const
{
    return demandVoiceFields.write(*this);
}

namespace {

// voices, upside and whyNow are optional, so their absence can be told from an empty text or list;
// the other five members have no such state. The JSON keys are in snake case while the members are
// in camel case.
constexpr auto demandVerdictFields = json::fields<DemandVerdict>(
    json::field(u"demand_score", &DemandVerdict::demandScore), json::field(u"audience", &DemandVerdict::audience),
    json::field(u"riskiest_assumption", &DemandVerdict::riskiestAssumption),
    json::field(u"cheapest_proof_step", &DemandVerdict::cheapestProofStep),
    json::field(u"verdict", &DemandVerdict::verdict), json::field(u"voices", &DemandVerdict::voices),
    json::field(u"upside", &DemandVerdict::upside), json::field(u"why_now", &DemandVerdict::whyNow));

} // namespace

DemandVerdict DemandVerdict::fromJson(const QJsonValue& value)
{
    return demandVerdictFields.read(value);
}

QJsonObject DemandVerdict::toJson() const
{
    return demandVerdictFields.write(*this);
}

} // namespace tavrin
