#pragma once

// What a radar card of the report is titled and which axes it shows in which order, and the
// report's dimensions each of the six radars draws. Pure.

#include "Tavrin/Projects/ReportPlan.h"
#include "Tavrin/Records/Report/ReEntryReport.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrin {

struct RadarLook {
    QString title;
    QString icon;
    std::optional<QStringList> order; // the maturity order when absent
    std::optional<QString> weakestNote;

    // The look of a radar block (MaturityRadar, ArchitectureRadar, ImplementationRadar,
    // IdeaRadar, ProblemRadar, BusinessRadar); absent for any other kind.
    static std::optional<RadarLook> of(ReportBlock::Kind kind);
    // The report's dimensions that radar draws; empty where the report has none.
    static std::vector<DimensionScore> dimensions(ReportBlock::Kind kind, const ReEntryReport& report);

    bool operator==(const RadarLook&) const = default;
};

} // namespace tavrin
