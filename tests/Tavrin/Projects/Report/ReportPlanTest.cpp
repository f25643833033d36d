/*
 * Checks which blocks a project tab shows and in what order, and how the plan tells a report with
 * deep data from one without. Rows start from the fully filled cockpit record and apply an edit
 * that removes or empties parts, so a row states just its difference from a full report.
 * ReportPlan::blocks gets the tab, the edited record and the analysing flag, and planLine flattens
 * the result for comparison. The second test covers hasDeep and accentText, which read the same
 * record.
 */
#include "Tavrin/Projects/ReportPlan.h"
#include "tests/Tavrin/Projects/Report/CockpitReport.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using BlockKind = ReportBlock::Kind;

namespace {

using PlanEdit = std::function<void(std::optional<WibbeltData>&)>;

// The blocks as one line of short names; headers by their title.
QString planLine(const std::vector<ReportBlock>& blocks)
{
    // The table is built once and reused. A kind without an entry prints as "?", so an unexpected
    // block shows up in the comparison and does not vanish.
    static const QHash<BlockKind, QString> names{{BlockKind::Readme, u"readme"_qs},
                                                 {BlockKind::NoReport, u"noReport"_qs},
                                                 {BlockKind::Frozen, u"frozen"_qs},
                                                 {BlockKind::LandingCard, u"landing"_qs},
                                                 {BlockKind::Marketing, u"marketing"_qs},
                                                 {BlockKind::MarketingButton, u"marketingButton"_qs},
                                                 {BlockKind::SetupCheck, u"setup"_qs},
                                                 {BlockKind::VisionHealth, u"visionHealth"_qs},
                                                 {BlockKind::MaturityRadar, u"maturity"_qs},
                                                 {BlockKind::DeepBanner, u"BANNER"_qs},
                                                 {BlockKind::DeepHint, u"HINT"_qs},
                                                 {BlockKind::GitStatus, u"git"_qs},
                                                 {BlockKind::TimelineThreads, u"timeline"_qs},
                                                 {BlockKind::ArchitectureRadar, u"archRadar"_qs},
                                                 {BlockKind::RateArchitectureButton, u"rateArch"_qs},
                                                 {BlockKind::ArchDiagram, u"diagram"_qs},
                                                 {BlockKind::ArchStack, u"archStack"_qs},
                                                 {BlockKind::ImplementationRadar, u"implRadar"_qs},
                                                 {BlockKind::Findings, u"findings"_qs},
                                                 {BlockKind::ImplementationButton, u"implButton"_qs},
                                                 {BlockKind::NextStep, u"next"_qs},
                                                 {BlockKind::Roadmap, u"roadmap"_qs},
                                                 {BlockKind::IdeaRadar, u"idea"_qs},
                                                 {BlockKind::ProblemRadar, u"problem"_qs},
                                                 {BlockKind::PotentialCallToAction, u"potentialCta"_qs},
                                                 {BlockKind::BusinessRadar, u"business"_qs},
                                                 {BlockKind::BusinessButton, u"businessButton"_qs},
                                                 {BlockKind::Demand, u"demand"_qs}};
    QStringList parts;
    // Headers carry their meaning in the title, so they print in brackets and are not looked up in
    // the table.
    for (const ReportBlock& block : blocks)
        parts << (block.kind == BlockKind::Header ? u'[' + block.title + u']' : names.value(block.kind, u"?"_qs));
    return parts.join(u' ');
}

// These two pieces recur in the expected texts below. What varies between rows, such as maturity,
// HINT or BANNER, is placed around them.
const QString planHeadline = u"[What it’s about] visionHealth"_qs;
// No block stands under "Technology": the heading is left out.
const QString planTechnology = u"[Where you left off] git"_qs;

// A full report with the deep lists taken away.
void planWithoutDeep(std::optional<WibbeltData>& record)
{
    // Clears the four lists that hasDeep looks at. Both the record and its report must be present,
    // since they are dereferenced without a test.
    record->report->roadmap.reset();
    record->report->architecture.reset();
    record->report->threads.reset();
    record->report->dimensions.reset();
}

} // namespace

// Lets the table carry an edit function. The function takes the optional itself, which allows a
// row to remove the whole record as well as change fields in it.
Q_DECLARE_METATYPE(PlanEdit)

class ReportPlanTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void blocks_data()
    {
        QTest::addColumn<ProjectTab>("tab");
        QTest::addColumn<PlanEdit>("edit");
        QTest::addColumn<bool>("analyzing");
        QTest::addColumn<QString>("expected");
        const PlanEdit full = [](auto&) {};
        // The complete sequence, shared by the report and mission rows because both tabs must give
        // the same plan.
        const QString fullSections = u"setup "_qs + planHeadline + u" maturity "_qs + planTechnology
            + u" timeline [Architecture] archRadar diagram [How it’s built] archStack [Implementation] implRadar "
              u"findings "
              "[What’s next] next roadmap [Potential] idea problem [Business] business [Worth It?] demand"_qs;
        QTest::newRow("full report") << ProjectTab::Bericht << full << false << fullSections;
        QTest::newRow("mission shows the report") << ProjectTab::Mission << full << false << fullSections;
        // This tab needs no record: its one block appears where the report tab would show
        // noReport.
        QTest::newRow("readme without record")
            << ProjectTab::Readme << PlanEdit([](auto& r) { r.reset(); }) << false << u"readme"_qs;
        QTest::newRow("readme of a frozen project, no frozen card")
            << ProjectTab::Readme << PlanEdit([](auto& r) { r->frozen = true; }) << false << u"readme"_qs;
        QTest::newRow("no record") << ProjectTab::Bericht << PlanEdit([](auto& r) { r.reset(); }) << false
                                   << u"noReport"_qs;
        // The missing report decides here. Although the project is frozen, the plan holds noReport
        // alone and no frozen card.
        QTest::newRow("frozen without report") << ProjectTab::Bericht << PlanEdit([](auto& r) {
            r->report.reset();
            r->frozen = true;
        }) << false << u"noReport"_qs;
        // The hints stand in for the maturity radar, the timeline, the architecture diagram and
        // the roadmap. "How it’s built" disappears along with its heading, while the blocks fed by
        // the potential and implementation parts stay.
        QTest::newRow("no deep data: four hints") << ProjectTab::Bericht << PlanEdit(planWithoutDeep) << false
                                                  << u"setup "_qs + planHeadline + u" HINT "_qs + planTechnology
                + u" HINT [Architecture] archRadar HINT [Implementation] implRadar findings [What’s next] next HINT "
                  "[Potential] idea problem [Business] business [Worth It?] demand"_qs;
        // The same gaps as in the row above, but a running analysis puts a banner where each hint
        // would be.
        QTest::newRow("no deep data while analysing: four banners")
            << ProjectTab::Bericht << PlanEdit(planWithoutDeep) << true
            << u"setup "_qs + planHeadline + u" BANNER "_qs + planTechnology
                + u" BANNER [Architecture] archRadar BANNER [Implementation] implRadar findings [What’s next] next "
                  "BANNER [Potential] idea problem [Business] business [Worth It?] demand"_qs;
        // One filled deep list is enough to drop all hints. The timeline and roadmap blocks then
        // appear although their own lists are gone; only the diagram depends on its layers.
        // Clearing setupCheck removes the leading setup block here and in the rows below.
        QTest::newRow("dimensions alone count as deep, no diagram without layers")
            << ProjectTab::Bericht << PlanEdit([](auto& r) {
                   r->report->roadmap.reset();
                   r->report->architecture.reset();
                   r->report->threads.reset();
                   r->report->setupCheck.reset();
               })
            << false
            << planHeadline + u" maturity "_qs + planTechnology
                + u" timeline [Architecture] archRadar [How it’s built] archStack [Implementation] implRadar findings "
                  "[What’s next] next roadmap [Potential] idea problem [Business] business [Worth It?] demand"_qs;
        // Missing potential replaces the radars with rateArch, potentialCta and businessButton.
        // Missing dimensions remove the maturity block without bringing in a hint, because the
        // other deep lists remain. An empty befunde list drops findings but keeps implRadar.
        QTest::newRow("no potential, audit without findings, nothing else")
            << ProjectTab::Bericht << PlanEdit([](auto& r) {
                   r->report->potential.reset();
                   r->report->implementation->befunde = std::vector<QString>{};
                   r->report->setupCheck.reset();
                   r->report->dimensions.reset();
               })
            << false
            << planHeadline + u" "_qs + planTechnology
                + u" timeline [Architecture] rateArch diagram [How it’s built] archStack [Implementation] implRadar "
                  "[What’s next] next roadmap [Potential] potentialCta [Business] businessButton [Worth It?] demand"_qs;
        // The architecture rating is checked separately from the rest of the potential: without it
        // the section offers rateArch, while idea, problem and business keep their radars. With
        // the implementation gone, implButton takes the place of both implRadar and findings.
        QTest::newRow("potential without architecture, no audit") << ProjectTab::Bericht << PlanEdit([](auto& r) {
            r->report->potential->architektur.reset();
            r->report->implementation.reset();
            r->report->setupCheck.reset();
        }) << false
                                                                  << planHeadline + u" maturity "_qs + planTechnology
                + u" timeline [Architecture] rateArch diagram [How it’s built] archStack [Implementation] implButton "
                  "[What’s next] next roadmap [Potential] idea problem [Business] business [Worth It?] demand"_qs;
        // A present but empty list counts as rated, so the radar is drawn. Only an unset list, as
        // in the row above, leads to the button.
        QTest::newRow("an empty architecture rating still draws its radar")
            << ProjectTab::Bericht << PlanEdit([](auto& r) {
                   r->report->potential->architektur = std::vector<DimensionScore>{};
                   r->report->setupCheck.reset();
               })
            << false
            << planHeadline + u" maturity "_qs + planTechnology
                + u" timeline [Architecture] archRadar diagram [How it’s built] archStack [Implementation] implRadar "
                  "findings [What’s next] next roadmap [Potential] idea problem [Business] business [Worth It?] demand"_qs;
        // With architecture, stack and history all lacking content, "How it’s built" loses its
        // block and its heading. The dimensions still count as deep, so no hint appears in the
        // gap.
        QTest::newRow("deep data without layers, stack or history: no building block")
            << ProjectTab::Bericht << PlanEdit([](auto& r) {
                   r->report->architecture.reset();
                   r->report->stack.reset();
                   r->report->history = std::vector<QString>{};
                   r->report->setupCheck.reset();
               })
            << false
            << planHeadline + u" maturity "_qs + planTechnology
                + u" timeline [Architecture] archRadar [Implementation] implRadar findings "
                  "[What’s next] next roadmap [Potential] idea problem [Business] business [Worth It?] demand"_qs;
        QTest::newRow("launch with a strategy") << ProjectTab::Launch << full << false << u"landing marketing"_qs;
        // On this tab a frozen project does get its frozen card, placed first. The landing card
        // stays, and the missing strategy turns marketing into its button.
        QTest::newRow("launch of a frozen project without strategy") << ProjectTab::Launch << PlanEdit([](auto& r) {
            r->frozen = true;
            r->report->marketing.reset();
        }) << false << u"frozen landing marketingButton"_qs;
    }

    void blocks()
    {
        QFETCH(ProjectTab, tab);
        QFETCH(PlanEdit, edit);
        QFETCH(bool, analyzing);
        QFETCH(QString, expected);
        // The fixture is built anew for each row, so an edit cannot leak into the next one. It is
        // held in an optional because both the edits and ReportPlan work with a record that may be
        // absent.
        std::optional<WibbeltData> record = test::cockpitRecord();
        edit(record);
        QCOMPARE(planLine(ReportPlan::blocks(tab, record, analyzing)), expected);
    }

    void deepAndAccent_data()
    {
        QTest::addColumn<PlanEdit>("edit");
        QTest::addColumn<bool>("deep");
        QTest::addColumn<QString>("accent");
        // The accent here comes from the report; the rows without a report or without an accent
        // fall back to #bf5af2.
        QTest::newRow("full") << PlanEdit([](auto&) {}) << true << u"#0a84ff"_qs;
        QTest::newRow("no record") << PlanEdit([](auto& r) { r.reset(); }) << false << u"#bf5af2"_qs;
        QTest::newRow("no report") << PlanEdit([](auto& r) { r->report.reset(); }) << false << u"#bf5af2"_qs;
        // The lists are present but empty, and that does not count as deep. This differs from the
        // architecture rating above, where an empty list still draws its radar.
        QTest::newRow("empty deep lists, no accent") << PlanEdit([](auto& r) {
            r->report->roadmap = std::vector<RoadmapItem>{};
            r->report->architecture = std::vector<ArchLayer>{};
            r->report->threads = std::vector<OpenThread>{};
            r->report->dimensions = std::vector<DimensionScore>{};
            r->report->accent.reset();
        }) << false << u"#bf5af2"_qs;
        // A single default-constructed thread makes the report deep, so the number of entries
        // matters and not what they contain. The edit removes the other lists first, or they would
        // make the row pass by themselves. The accent is untouched and keeps the report's colour.
        QTest::newRow("threads alone") << PlanEdit([](auto& r) {
            planWithoutDeep(r);
            r->report->threads = std::vector<OpenThread>{OpenThread{}};
        }) << true << u"#0a84ff"_qs;
    }

    void deepAndAccent()
    {
        QFETCH(PlanEdit, edit);
        QFETCH(bool, deep);
        QFETCH(QString, accent);
        std::optional<WibbeltData> record = test::cockpitRecord();
        edit(record);
        // Both calls must cope with an absent record and an absent report, answering false and the
        // fallback colour in either case.
        QCOMPARE(ReportPlan::hasDeep(record), deep);
        QCOMPARE(ReportPlan::accentText(record), accent);
    }
};

TAVRIN_TEST(ReportPlanTest)

#include "ReportPlanTest.moc"
