/*
 * Decides the order of blocks on the project page by appending to one vector. blocks() settles the
 * cases that end early or add a banner, then passes the vector to launchBlocks() or
 * reportSections(). The order of the push_back calls is the order on the page. hasDeep() is worked
 * out once per page and decides between deep content and its placeholder.
 */
#include "Tavrin/Projects/ReportPlan.h"

namespace tavrin::ReportPlan {

namespace {

using Kind = ReportBlock::Kind;

// An absent list and an empty one count alike as not filled.
template <typename T>
bool filled(const std::optional<std::vector<T>>& list)
{
    return list && !list->empty();
}

ReportBlock header(const QString& title, const QString& role)
{
    return {Kind::Header, title, role};
}

// A block that needs deep data: itself, else what stands in for it.
ReportBlock deep(Kind kind, bool hasDeep, bool analyzing)
{
    // Title and role stay empty here and in the other blocks; header() alone fills them.
    if (hasDeep)
        return {kind, {}, {}};
    return {analyzing ? Kind::DeepBanner : Kind::DeepHint, {}, {}};
}

void launchBlocks(const ReEntryReport& report, std::vector<ReportBlock>& out)
{
    out.push_back({Kind::LandingCard, {}, {}});
    // Either the finished marketing part or the button for it, never both.
    out.push_back({report.marketing ? Kind::Marketing : Kind::MarketingButton, {}, {}});
}

void reportSections(const ReEntryReport& report, bool hasDeep, bool analyzing, std::vector<ReportBlock>& out)
{
    if (report.setupCheck)
        out.push_back({Kind::SetupCheck, {}, {}});
    out.push_back(header(QStringLiteral("What it’s about"), QStringLiteral("CEO view")));
    out.push_back({Kind::VisionHealth, {}, {}});
    // There are three outcomes: scores present give the radar; no deep data gives a banner or
    // hint; deep data without scores, say a report with just a roadmap, gives no block at all.
    if (filled(report.dimensions))
        out.push_back({Kind::MaturityRadar, {}, {}});
    else if (!hasDeep)
        out.push_back(deep(Kind::MaturityRadar, false, analyzing));

    // No block stands under "Technology": its heading would head nothing, so it is left out.
    out.push_back(header(QStringLiteral("Where you left off"), QStringLiteral("Lead dev view")));
    out.push_back({Kind::GitStatus, {}, {}});
    // Placed whenever deep data exists, even if the report's threads are empty, since hasDeep may
    // rest on another list.
    out.push_back(deep(Kind::TimelineThreads, hasDeep, analyzing));

    out.push_back(header(QStringLiteral("Architecture"), QStringLiteral("Architect view")));
    // Presence is enough here, unlike with filled(): an architektur list that is there but empty
    // still selects the radar.
    const bool rated = report.potential && report.potential->architektur.has_value();
    out.push_back({rated ? Kind::ArchitectureRadar : Kind::RateArchitectureButton, {}, {}});
    // Without deep data a single placeholder stands in for both the diagram and the building
    // block.
    if (hasDeep) {
        if (filled(report.architecture))
            out.push_back({Kind::ArchDiagram, {}, {}});
        // The building block only with something to show: cards without layers, stack or history
        // would stand empty.
        if (filled(report.architecture) || filled(report.stack) || filled(report.history)) {
            // This heading depends on the same condition as its block, so it never stands alone.
            out.push_back(header(QStringLiteral("How it’s built"), QStringLiteral("Architect view")));
            out.push_back({Kind::ArchStack, {}, {}});
        }
    } else {
        out.push_back(deep(Kind::ArchStack, false, analyzing));
    }

    out.push_back(header(QStringLiteral("Implementation"), QStringLiteral("Code audit")));
    // The radar follows from the implementation part being there; findings need a non-empty list
    // as well.
    if (report.implementation) {
        out.push_back({Kind::ImplementationRadar, {}, {}});
        if (filled(report.implementation->befunde))
            out.push_back({Kind::Findings, {}, {}});
    } else {
        out.push_back({Kind::ImplementationButton, {}, {}});
    }

    out.push_back(header(QStringLiteral("What’s next"), QStringLiteral("Roadmap")));
    out.push_back({Kind::NextStep, {}, {}});
    out.push_back(deep(Kind::Roadmap, hasDeep, analyzing));

    out.push_back(header(QStringLiteral("Potential"), QStringLiteral("Idea and problem")));
    // The idea and problem radars appear together, and the business radar below hangs on the same
    // potential part. A report without it shows a call to action here and a button there.
    if (report.potential) {
        out.push_back({Kind::IdeaRadar, {}, {}});
        out.push_back({Kind::ProblemRadar, {}, {}});
    } else {
        out.push_back({Kind::PotentialCallToAction, {}, {}});
    }
    out.push_back(header(QStringLiteral("Business"), QStringLiteral("Market view")));
    out.push_back({report.potential ? Kind::BusinessRadar : Kind::BusinessButton, {}, {}});
    out.push_back(header(QStringLiteral("Worth It?"), QStringLiteral("Market view")));
    out.push_back({Kind::Demand, {}, {}});
}

} // namespace

bool hasDeep(const std::optional<WibbeltData>& record)
{
    if (!record || !record->report)
        return false;
    const ReEntryReport& report = *record->report;
    // One filled list is enough. A report with dimensions alone counts as deep, so the timeline
    // and roadmap blocks replace their placeholders too.
    return filled(report.roadmap) || filled(report.architecture) || filled(report.threads) || filled(report.dimensions);
}

QString accentText(const std::optional<WibbeltData>& record)
{
    // The checks run from the outside in, since a record may lack a report and a report an accent.
    if (record && record->report && record->report->accent)
        return *record->report->accent;
    return QStringLiteral("#bf5af2");
}

std::vector<ReportBlock> blocks(ProjectTab tab, const std::optional<WibbeltData>& record, bool analyzing)
{
    std::vector<ReportBlock> out;
    // Comes before the record is looked at, so the README tab works for a project that has no
    // report.
    if (tab == ProjectTab::Readme) {
        out.push_back({Kind::Readme, {}, {}});
        return out;
    }
    // From here on the record and its report are known to exist, which the dereferences below rely
    // on.
    if (!record || !record->report) {
        out.push_back({Kind::NoReport, {}, {}});
        return out;
    }
    // An absent flag counts as not frozen. The block precedes the content on the launch tab as
    // well as on the report.
    if (record->frozen.value_or(false))
        out.push_back({Kind::Frozen, {}, {}});
    if (tab == ProjectTab::Launch)
        launchBlocks(*record->report, out);
    else
        reportSections(*record->report, hasDeep(record), analyzing, out);
    return out;
}

} // namespace tavrin::ReportPlan
