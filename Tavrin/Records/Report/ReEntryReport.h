#pragma once

// The one analysis report of a project, kept under "report" in its record. Every field is
// optional; an absent list and an empty one are different values. The MCP server reads some
// of its keys too, so the keys bind both programs.

#include "Tavrin/Records/Report/ArchEdge.h"
#include "Tavrin/Records/Report/ArchLayer.h"
#include "Tavrin/Records/Report/Capability.h"
#include "Tavrin/Records/Report/CommitState.h"
#include "Tavrin/Records/Report/DemandVerdict.h"
#include "Tavrin/Records/Report/DimensionScore.h"
#include "Tavrin/Records/Report/ImplementationAudit.h"
#include "Tavrin/Records/Report/MarketingStrategy.h"
#include "Tavrin/Records/Report/OpenThread.h"
#include "Tavrin/Records/Report/PotentialAssessment.h"
#include "Tavrin/Records/Report/RoadmapItem.h"
#include "Tavrin/Records/Report/ScoreDimension.h"
#include "Tavrin/Records/Report/StackItem.h"
#include "Tavrin/Records/SetupCheck.h"
#include "Tavrin/Records/WibbeltScore.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin {

// The report opens with the seven values of the gem score, under the same keys, so it
// carries them as its score part; the card of a fast rating fills those and six more scalars.
struct ReEntryReport : WibbeltScore {
    std::optional<qint64> resumptionEase;
    std::optional<QString> reEntryAction;
    std::optional<QString> reEntryWhy;
    std::optional<QString> reEntryEffort;
    std::optional<QString> vision;
    std::optional<QString> accent;
    // What a full analysis adds.
    std::optional<std::vector<ScoreDimension>> scoreBreakdown;
    std::optional<std::vector<CommitState>> lastState;
    std::optional<std::vector<OpenThread>> threads;
    std::optional<std::vector<ArchLayer>> architecture;
    std::optional<std::vector<ArchEdge>> edges;
    std::optional<std::vector<StackItem>> stack;
    std::optional<std::vector<RoadmapItem>> roadmap;
    std::optional<std::vector<QString>> history;
    // The separate assessments, each stored into the report on its own.
    std::optional<std::vector<Capability>> capabilities;
    std::optional<DemandVerdict> demand;
    std::optional<std::vector<DimensionScore>> dimensions;
    std::optional<PotentialAssessment> potential;
    std::optional<ImplementationAudit> implementation;
    std::optional<MarketingStrategy> marketing;
    std::optional<SetupCheck> setupCheck;

    // Strict: a wrong type anywhere, or one malformed list element, fails the whole report.
    static ReEntryReport fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    bool operator==(const ReEntryReport&) const = default;

    // This stored report with a newer fast rating laid over its numbers and short texts.
    // The results of a full analysis stay, and so does the action that a full analysis chose
    // against its weakest dimension.
    ReEntryReport merged(const ReEntryReport& card) const;
};

} // namespace tavrin
