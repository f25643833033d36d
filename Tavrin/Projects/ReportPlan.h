#pragma once

// Which blocks the project report page shows, top to bottom, for a tab and a project's record:
// the README tab, the no-report state, the launch content or the report sections with their
// deep-analysis placeholders. Worked out apart from drawing so that every branch is a table row.

#include "Tavrin/Records/WibbeltData.h"
#include "Tavrin/Store/ProjectTab.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavrin {

struct ReportBlock {
    enum class Kind {
        Readme,
        NoReport,
        Frozen,
        LandingCard,
        Marketing,
        MarketingButton,
        SetupCheck,
        Header, // title and role
        VisionHealth,
        MaturityRadar,
        DeepBanner, // a deep or full analysis runs: what it will fill
        DeepHint, // no deep data yet: the offer to start one
        GitStatus,
        TimelineThreads,
        ArchitectureRadar,
        RateArchitectureButton,
        ArchDiagram,
        ArchStack,
        ImplementationRadar,
        Findings,
        ImplementationButton,
        NextStep,
        Roadmap,
        IdeaRadar,
        ProblemRadar,
        PotentialCallToAction,
        BusinessRadar,
        BusinessButton,
        Demand,
    };

    Kind kind;
    QString title;
    QString role;

    bool operator==(const ReportBlock&) const = default;
};

namespace ReportPlan {

// The report has one of the lists only a deep analysis writes (roadmap, architecture, threads,
// dimensions), present and not empty.
bool hasDeep(const std::optional<WibbeltData>& record);
// The report's accent colour as text; "#bf5af2" without record, report or accent.
QString accentText(const std::optional<WibbeltData>& record);
// The blocks of the page. `analyzing`: a deep or full analysis of the project runs.
std::vector<ReportBlock> blocks(ProjectTab tab, const std::optional<WibbeltData>& record, bool analyzing);

} // namespace ReportPlan

} // namespace tavrin
