/*
 * Reads, writes and merges the analysis report, whose fields come from two sources: the score part
 * is handled by the base class WibbeltScore, the rest by the key table here. Reading and writing
 * must therefore each join both halves. Merging works on a copy and leaves both the stored report
 * and the card unchanged.
 */
#include "Tavrin/Records/Report/ReEntryReport.h"

#include "common/JsonFields.h"

namespace tavrin {

namespace {

// Takes the card's value only when there is one, so a card can replace a value but never clear it:
// a stored 60 stays when the card has none, yet becomes 0 when the card holds 0.
template <typename T>
void overlay(std::optional<T>& field, const std::optional<T>& card)
{
    if (card)
        field = card;
}

// The members beyond the scores it shares with WibbeltScore.
constexpr auto reEntryReportFields = json::fields<ReEntryReport>(
    json::field(u"resumption_ease", &ReEntryReport::resumptionEase),
    json::field(u"re_entry_action", &ReEntryReport::reEntryAction),
    json::field(u"re_entry_why", &ReEntryReport::reEntryWhy),
    json::field(u"re_entry_effort", &ReEntryReport::reEntryEffort), json::field(u"vision", &ReEntryReport::vision),
    json::field(u"accent", &ReEntryReport::accent), json::field(u"score_breakdown", &ReEntryReport::scoreBreakdown),
    json::field(u"last_state", &ReEntryReport::lastState), json::field(u"threads", &ReEntryReport::threads),
    json::field(u"architecture", &ReEntryReport::architecture), json::field(u"stack", &ReEntryReport::stack),
    json::field(u"roadmap", &ReEntryReport::roadmap), json::field(u"history", &ReEntryReport::history),
    json::field(u"capabilities", &ReEntryReport::capabilities), json::field(u"demand", &ReEntryReport::demand),
    json::field(u"dimensions", &ReEntryReport::dimensions), json::field(u"potential", &ReEntryReport::potential),
    json::field(u"edges", &ReEntryReport::edges), json::field(u"implementation", &ReEntryReport::implementation),
    json::field(u"marketing", &ReEntryReport::marketing),
    // The one mixed-case key; "setup_check" is not read.
    json::field(u"setupCheck", &ReEntryReport::setupCheck));

} // namespace

ReEntryReport ReEntryReport::fromJson(const QJsonValue& value)
{
    const WibbeltScore scores = WibbeltScore::fromJson(value);
    ReEntryReport report = reEntryReportFields.read(value);
    // Assigns only the base part of the report. The table does not list the score fields, so
    // without this step they would be missing from the result.
    static_cast<WibbeltScore&>(report) = scores;
    return report;
}

QJsonObject ReEntryReport::toJson() const
{
    // The qualified call picks the base version; an unqualified toJson() would call this function
    // again without end.
    return reEntryReportFields.write(*this, WibbeltScore::toJson());
}

ReEntryReport ReEntryReport::merged(const ReEntryReport& card) const
{
    // Starting from the stored report keeps every field not named below, such as threads or
    // marketing. A new field that a fast rating fills needs its own overlay line.
    ReEntryReport result = *this;
    overlay(result.overallGemScore, card.overallGemScore);
    overlay(result.recency, card.recency);
    overlay(result.progress, card.progress);
    overlay(result.impact, card.impact);
    overlay(result.effortToComplete, card.effortToComplete);
    overlay(result.resumptionEase, card.resumptionEase);
    overlay(result.aiNote, card.aiNote);
    overlay(result.aiSuggestion, card.aiSuggestion);
    overlay(result.reEntryEffort, card.reEntryEffort);
    overlay(result.vision, card.vision);
    overlay(result.accent, card.accent);
    // The test looks at the stored report, not the card, and a present but empty list counts as
    // present. Action and reason are replaced together or kept together, under the same condition.
    if (!dimensions) {
        overlay(result.reEntryAction, card.reEntryAction);
        overlay(result.reEntryWhy, card.reEntryWhy);
    }
    return result;
}

} // namespace tavrin
