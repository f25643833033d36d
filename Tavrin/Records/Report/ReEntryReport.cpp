#include "Tavrin/Records/Report/ReEntryReport.h"

#include "common/Json.h"

namespace tavrin {

namespace {

template <typename T>
void overlay(std::optional<T>& field, const std::optional<T>& card)
{
    if (card)
        field = card;
}

} // namespace

ReEntryReport ReEntryReport::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    ReEntryReport report;
    static_cast<WibbeltScore&>(report) = WibbeltScore::fromJson(value);
    report.resumptionEase = r.optional<qint64>(QStringLiteral("resumption_ease"));
    report.reEntryAction = r.optional<QString>(QStringLiteral("re_entry_action"));
    report.reEntryWhy = r.optional<QString>(QStringLiteral("re_entry_why"));
    report.reEntryEffort = r.optional<QString>(QStringLiteral("re_entry_effort"));
    report.vision = r.optional<QString>(QStringLiteral("vision"));
    report.accent = r.optional<QString>(QStringLiteral("accent"));
    report.scoreBreakdown = r.optional<std::vector<ScoreDimension>>(QStringLiteral("score_breakdown"));
    report.lastState = r.optional<std::vector<CommitState>>(QStringLiteral("last_state"));
    report.threads = r.optional<std::vector<OpenThread>>(QStringLiteral("threads"));
    report.architecture = r.optional<std::vector<ArchLayer>>(QStringLiteral("architecture"));
    report.stack = r.optional<std::vector<StackItem>>(QStringLiteral("stack"));
    report.roadmap = r.optional<std::vector<RoadmapItem>>(QStringLiteral("roadmap"));
    report.history = r.optional<std::vector<QString>>(QStringLiteral("history"));
    report.capabilities = r.optional<std::vector<Capability>>(QStringLiteral("capabilities"));
    report.demand = r.optional<DemandVerdict>(QStringLiteral("demand"));
    report.dimensions = r.optional<std::vector<DimensionScore>>(QStringLiteral("dimensions"));
    report.potential = r.optional<PotentialAssessment>(QStringLiteral("potential"));
    report.edges = r.optional<std::vector<ArchEdge>>(QStringLiteral("edges"));
    report.implementation = r.optional<ImplementationAudit>(QStringLiteral("implementation"));
    report.marketing = r.optional<MarketingStrategy>(QStringLiteral("marketing"));
    // The one mixed-case key; "setup_check" is not read.
    report.setupCheck = r.optional<SetupCheck>(QStringLiteral("setupCheck"));
    return report;
}

QJsonObject ReEntryReport::toJson() const
{
    return json::ObjectWriter(WibbeltScore::toJson())
        .set(QStringLiteral("resumption_ease"), resumptionEase)
        .set(QStringLiteral("re_entry_action"), reEntryAction)
        .set(QStringLiteral("re_entry_why"), reEntryWhy)
        .set(QStringLiteral("re_entry_effort"), reEntryEffort)
        .set(QStringLiteral("vision"), vision)
        .set(QStringLiteral("accent"), accent)
        .set(QStringLiteral("score_breakdown"), scoreBreakdown)
        .set(QStringLiteral("last_state"), lastState)
        .set(QStringLiteral("threads"), threads)
        .set(QStringLiteral("architecture"), architecture)
        .set(QStringLiteral("stack"), stack)
        .set(QStringLiteral("roadmap"), roadmap)
        .set(QStringLiteral("history"), history)
        .set(QStringLiteral("capabilities"), capabilities)
        .set(QStringLiteral("demand"), demand)
        .set(QStringLiteral("dimensions"), dimensions)
        .set(QStringLiteral("potential"), potential)
        .set(QStringLiteral("edges"), edges)
        .set(QStringLiteral("implementation"), implementation)
        .set(QStringLiteral("marketing"), marketing)
        .set(QStringLiteral("setupCheck"), setupCheck)
        .object();
}

ReEntryReport ReEntryReport::merged(const ReEntryReport& card) const
{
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
    if (!dimensions) {
        overlay(result.reEntryAction, card.reEntryAction);
        overlay(result.reEntryWhy, card.reEntryWhy);
    }
    return result;
}

} // namespace tavrin
