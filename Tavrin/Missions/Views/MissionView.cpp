/*
 * Draws one project's mission tab from state it does not own: the mission, its progress and any
 * planning error come from the runner, the project's name and measurements from the store. The
 * constructor builds the widgets once, then connects the change signals to the show methods, which
 * read both sources afresh and write into those widgets, so they can be called repeatedly. User
 * actions travel the other way, as calls on the runner or the store. What the view itself
 * remembers is which evidence is unfolded and which footer is drawn. Starting, resuming and
 * cancelling first pass through a confirmation.
 */
#include "Tavrin/Missions/Views/MissionView.h"

#include "Tavrin/Analyses/DeepBatch.h"
#include "Tavrin/DesignKit/BusyMark.h"
#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Confirmation.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/Mascot.h"
#include "Tavrin/DesignKit/Shapes.h"
#include "Tavrin/DesignKit/SymbolIcon.h"
#include "Tavrin/Missions/MissionRunner.h"
#include "Tavrin/Missions/MissionTabText.h"
#include "Tavrin/Missions/Views/MissionGateCard.h"
#include "Tavrin/Missions/Views/MissionStepRow.h"
#include "Tavrin/Missions/Views/RunConfirmationDialog.h"
#include "Tavrin/Missions/Views/StatePill.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrin {

namespace {

using State = Mission::State;
using MissionTabText::Button;

// The plan review note: a soft blue card above a plan that has not run yet.
class ReviewBanner final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The half-point inset keeps the one-point stroke, which is centred on its path, inside
        // the widget. At 100 by 40 the path runs from 0.5 to 99.5 across, so the stroke covers 0
        // to 1 and 99 to 100 instead of being cut in half at the edges.
        const QColor blue = Color::systemBlue();
        QPainter painter(this);
        Shapes::rounded(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, Color::withOpacity(blue, 0.07),
                        Shapes::Stroke{Color::withOpacity(blue, 0.18), 1});
    }
};

QFrame* divider()
{
    // Has no parent yet: the layout it is added to hands it to that layout's widget, which then
    // owns it.
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    // A plain frame line is drawn in the foreground role's colour, so this makes it a muted line
    // that follows the palette.
    line->setForegroundRole(QPalette::Mid);
    return line;
}

KitLabel* centred(const QString& text, TextStyle style, KitLabel::Tone tone = KitLabel::Tone::primary)
{
    auto* label = new KitLabel(text);
    label->style(style).tone(tone).wrapping();
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

// A centred column filling the content area, inset by 40 points.
QVBoxLayout* panelColumn(QWidget& panel, int spacing)
{
    auto* column = new QVBoxLayout(&panel);
    column->setContentsMargins(40, 40, 40, 40);
    column->setSpacing(spacing);
    // This is the upper half of the vertical centring. The caller adds its widgets and then a
    // second stretch of 1; without that one the content would sink to the bottom of the panel.
    column->addStretch(1);
    return column;
}

} // namespace

MissionView::MissionView(WibbeltStore& store, MissionRunner& runner, QUuid project, AnalyzeAgain analyzeAgain,
                         QWidget* parent)
    : QWidget(parent), m_store(store), m_runner(runner), m_project(project), m_analyzeAgain(std::move(analyzeAgain))
{
    setObjectName(QStringLiteral("MissionView"));
    // Narrow enough for the detail column of the smallest window, which it must not overflow.
    setMinimumSize(400, 420);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The show methods use the member pointers without a null check, so all the parts are built
    // before the first showAll and before any signal is connected.
    column->addWidget(buildHeader());
    column->addWidget(divider());
    // The content alone has a stretch factor, so it takes the spare height while the header, gate
    // row, live row and footer keep to what they need.
    column->addWidget(buildContent(), 1);
    column->addWidget(buildGateRow());
    column->addWidget(divider());
    column->addWidget(buildLiveRow());
    column->addWidget(buildFooter());

    // Offers the tab's project to the runner before anything is drawn. The handlers below are not
    // connected yet, so whatever this call changes reaches the widgets through the showAll at the
    // end of the constructor.
    m_runner.prepareForWindow(m_project);
    // Passing `this` as the context ends the connection with the view, so a runner that lives
    // longer does not call into a deleted tab.
    connect(&m_runner, &MissionRunner::missionChanged, this, [this] {
        showHeader();
        showContent();
        showSteps();
        showLive();
        showFooter();
    });
    // The header is left out because it reads neither the driving flag nor the planning state. The
    // content page, the gate card, the live row and the footer each depend on one of them.
    connect(&m_runner, &MissionRunner::runnerChanged, this, [this] {
        showContent();
        showSteps();
        showLive();
        showFooter();
    });
    connect(&m_runner, &MissionRunner::liveLineChanged, this, &MissionView::showLive);
    // The store supplies the project's name and its report's dimensions, which decide the subtitle
    // and whether Plan Mission is enabled. Changes without the Projects aspect are ignored; the
    // configuration is read when the run confirmation opens.
    connect(&m_store, &WibbeltStore::changed, this, [this](StoreAspects aspects) {
        if (aspects.testFlag(StoreAspect::Projects))
            showAll();
    });
    showAll();
}

// One runner serves the tabs of all projects, so a tab offers its project again each time it is
// shown, not just when it is built.
void MissionView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_runner.prepareForWindow(m_project); // keeps a mission driven for another project
}

// MARK: - Building

QWidget* MissionView::buildHeader()
{
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("MissionHeader"));
    // A plain QWidget does not paint its background role unless auto-fill is on, so the two calls
    // belong together.
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::Button);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(10);
    m_mascot = new Mascot(MascotMood::waving, 36);
    row->addWidget(m_mascot, 0, Qt::AlignVCenter);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(1);
    m_goal = new KitLabel;
    m_goal->style(TextStyle::headline).wrapping().maxLines(2);
    m_subtitle = new KitLabel;
    m_subtitle->style(TextStyle::caption).tone(KitLabel::Tone::secondary);
    lines->addWidget(m_goal);
    lines->addWidget(m_subtitle);
    row->addLayout(lines, 1);
    m_pill = new StatePill;
    row->addWidget(m_pill, 0, Qt::AlignVCenter);
    return header;
}

QWidget* MissionView::buildContent()
{
    m_content = new QStackedWidget;
    // The order of these calls fixes the page numbers showContent uses: 0 planning, 1 failed, 2
    // empty, 3 mission. Insert or move a page here and those numbers must change too. The object
    // names given in the builders are what contentName returns.
    m_content->addWidget(buildPlanning());
    m_content->addWidget(buildFailed());
    m_content->addWidget(buildEmpty());
    m_content->addWidget(buildMissionList());
    return m_content;
}

QWidget* MissionView::buildPlanning()
{
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("planning"));
    QVBoxLayout* column = panelColumn(*panel, 10);
    column->addWidget(BusyMark::ring(20), 0, Qt::AlignHCenter);
    column->addWidget(centred(QStringLiteral("Tavrin is planning the mission…"), TextStyle::callout));
    column->addWidget(centred(QStringLiteral("Goal, approach and verification criteria are distilled from the "
                                             "analyses."),
                              TextStyle::caption, KitLabel::Tone::secondary));
    column->addStretch(1);
    return panel;
}

QWidget* MissionView::buildFailed()
{
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("failed"));
    QVBoxLayout* column = panelColumn(*panel, 10);
    auto* warning = new SymbolIcon(QStringLiteral("exclamationmark.triangle"), 22);
    warning->setColor(Color::systemOrange());
    column->addWidget(warning, 0, Qt::AlignHCenter);
    column->addWidget(centred(QStringLiteral("The mission couldn’t be created"), TextStyle::headline));
    // Starts empty; showContent writes the runner's error text into it.
    m_failure = centred(QString(), TextStyle::caption, KitLabel::Tone::secondary);
    column->addWidget(m_failure);
    m_tryAgain = new QPushButton(QStringLiteral("Try Again"));
    m_tryAgain->setDefault(true);
    // Shares its handler with Plan Mission: a retry is the same planning request for whatever
    // project the runner holds at the click.
    connect(m_tryAgain, &QPushButton::clicked, this, &MissionView::planMission);
    column->addWidget(m_tryAgain, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return panel;
}

QWidget* MissionView::buildEmpty()
{
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("empty"));
    QVBoxLayout* column = panelColumn(*panel, 8);
    auto* target = new SymbolIcon(QStringLiteral("target"), 28);
    target->setTone(KitLabel::Tone::secondary);
    column->addWidget(target, 0, Qt::AlignHCenter);
    column->addWidget(centred(QStringLiteral("No active mission"), TextStyle::headline));
    column->addWidget(centred(QStringLiteral("Tavrin builds a plan of goal, approach and verification — from this "
                                             "project’s report. You review it before anything runs."),
                              TextStyle::caption, KitLabel::Tone::secondary));
    column->addSpacing(6);
    m_plan = new QPushButton(QStringLiteral("Plan Mission"));
    m_plan->setDefault(true);
    connect(m_plan, &QPushButton::clicked, this, &MissionView::planMission);
    column->addWidget(m_plan, 0, Qt::AlignHCenter);
    // This wording is the initial one; showContent swaps it when a deep analysis exists but lacks
    // the dimensions.
    m_planHint = centred(QStringLiteral("Run the deep analysis first — it measures which area is weakest."),
                         TextStyle::caption, KitLabel::Tone::tertiary);
    column->addWidget(m_planHint);
    column->addStretch(1);
    return panel;
}

QWidget* MissionView::buildMissionList()
{
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("mission"));
    // Lets the inner widget follow the viewport's width, so that long texts wrap instead of being
    // laid out at a fixed size.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    m_banner = new ReviewBanner;
    auto* banner = new QHBoxLayout(m_banner);
    banner->setContentsMargins(10, 10, 10, 10);
    banner->setSpacing(8);
    auto* clipboard = new SymbolIcon(QStringLiteral("clipboard"), 14);
    clipboard->setColor(Color::systemBlue());
    banner->addWidget(clipboard, 0, Qt::AlignTop);
    auto* bannerText = new QVBoxLayout;
    bannerText->setSpacing(2);
    auto* bannerTitle = new KitLabel(QStringLiteral("Review the plan — then start it deliberately"));
    bannerTitle->style(TextStyle::caption, QFont::DemiBold);
    m_bannerLine = new KitLabel;
    m_bannerLine->style(TextStyle::caption).tone(KitLabel::Tone::secondary).wrapping();
    bannerText->addWidget(bannerTitle);
    bannerText->addWidget(m_bannerLine);
    banner->addLayout(bannerText, 1);
    column->addWidget(m_banner);

    // The rows get a layout of their own so that showSteps can append to it and still land between
    // the banner and the final stretch, which keeps a short plan at the top.
    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setSpacing(12);
    column->addLayout(m_rowsLayout);
    column->addStretch(1);
    scroll->setWidget(inner);
    return scroll;
}

// The card of the step the mission waits at stands below the steps, outside their scrolling:
// however many steps there are and however little height the tab has, it is in view.
QWidget* MissionView::buildGateRow()
{
    m_gateRow = new QWidget;
    auto* row = new QVBoxLayout(m_gateRow);
    row->setContentsMargins(16, 8, 16, 8);
    // A gate decision goes straight to the runner, while the other two callbacks open the same
    // confirmations as the footer's cancel and resume buttons.
    m_gate = new MissionGateCard({[this](GateDecision decision) { m_runner.resolveGate(decision); },
                                  [this] { askBeforeCancel(); }, [this] { askBeforeRun(true); }});
    row->addWidget(m_gate);
    return m_gateRow;
}

QWidget* MissionView::buildLiveRow()
{
    m_live = new QWidget;
    auto* row = new QHBoxLayout(m_live);
    row->setContentsMargins(16, 6, 16, 6);
    row->setSpacing(8);
    m_liveBusy = BusyMark::ring(10);
    row->addWidget(m_liveBusy);
    m_liveText = new KitLabel;
    m_liveText->style(TextStyle::caption).tone(KitLabel::Tone::secondary);
    // A new line of text must not lay the tab out again: the line takes the width it is given.
    m_liveText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    row->addWidget(m_liveText, 1);
    m_turns = new KitLabel;
    // Digits of equal width, so that the count does not jitter as it grows.
    m_turns->points(11, QFont::Normal, FontDesign::monospaced).tone(KitLabel::Tone::tertiary);
    row->addWidget(m_turns);
    return m_live;
}

QWidget* MissionView::buildFooter()
{
    auto* footer = new QWidget;
    footer->setObjectName(QStringLiteral("MissionFooter"));
    m_footer = new QHBoxLayout(footer);
    m_footer->setContentsMargins(12, 12, 12, 12);
    m_footer->setSpacing(8);
    // Being first, the stretch pushes the buttons that showFooter appends to the far end of the
    // row. It is never removed, so it survives each rebuild.
    m_footer->addStretch(1);
    return footer;
}

// MARK: - Showing

void MissionView::showAll()
{
    showHeader();
    showContent();
    showSteps();
    showLive();
    showFooter();
}

const FolderCache* MissionView::runnerProject() const
{
    // A runner without a project and a project without a row in the store both give null, so
    // callers test the result. The pointer leads into the store's own list, so it is looked up
    // anew for each use and not kept across changes.
    if (!m_runner.projectId())
        return nullptr;
    const auto& rows = m_store.state().cachedFolders;
    const auto found = std::ranges::find(rows, *m_runner.projectId(), &FolderCache::id);
    return found == rows.end() ? nullptr : &*found;
}

std::optional<QString> MissionView::projectName() const
{
    const FolderCache* row = runnerProject();
    return row ? std::optional(row->displayName) : std::nullopt;
}

void MissionView::showHeader()
{
    const auto& mission = m_runner.activeMission();
    m_goal->setText(mission ? mission->goal : QStringLiteral("Finalization Mission"));
    std::optional<QString> dimension;
    if (mission) {
        const FolderCache* row = runnerProject();
        // The dimensions sit behind three optional levels (row, data, report). If one is missing,
        // the label is worked out from the mission alone.
        dimension = MissionTabText::dimensionLabel(
            *mission, row && row->data && row->data->report ? row->data->report->dimensions : std::nullopt);
    }
    m_subtitle->setText(MissionTabText::subtitle(projectName(), dimension));
    m_pill->setVisible(mission.has_value());
    if (mission)
        m_pill->show(MissionTabText::pill(mission->state));
    m_mascot->setMood(moodFor(mission ? std::optional(mission->state) : std::nullopt));
}

MascotMood MissionView::moodFor(const std::optional<Mission::State>& state)
{
    using State = Mission::State;
    // An empty optional compares unequal to every state, so having no mission falls through both
    // tests to waving without a check of its own.
    if (state == State::Running || state == State::Gated)
        return MascotMood::idea;
    return state == State::Done ? MascotMood::thumbsup : MascotMood::waving;
}

MascotMood MissionView::mascotMood() const
{
    return m_mascot->mood();
}

void MissionView::showContent()
{
    const auto& mission = m_runner.activeMission();
    // The tests run by priority. Planning wins even while an older mission is held, and an error
    // gets its page only when there is no mission: with both an error and a mission the second
    // test fails and page 3 keeps the mission in view. With none of them the empty page stays.
    int page = 2;
    if (m_runner.isGenerating())
        page = 0;
    else if (m_runner.generationError() && !mission)
        page = 1;
    else if (mission)
        page = 3;
    m_content->setCurrentIndex(page);
    m_failure->setText(m_runner.generationError().value_or(QString()));
    const bool known = m_runner.projectId().has_value();
    // Without a project planMission would do nothing, so both buttons that call it are hidden
    // rather than left without effect.
    m_tryAgain->setVisible(known);
    const FolderCache* row = runnerProject();
    // Planning needs measured dimensions, not just a report. A project whose report has none gets
    // a visible but disabled Plan Mission button with the hint below it; once they exist the
    // button is enabled and the hint goes.
    const bool measured = row && row->data && row->data->report && row->data->report->dimensions;
    m_plan->setVisible(known);
    m_plan->setEnabled(measured);
    m_planHint->setVisible(known && !measured);
    // A deep analysis that came back without the dimensions says so, so the user knows why the
    // plan waits and that running it again is the way on.
    const bool analysedUnmeasured = row && row->data && row->data->report && !measured
        && DeepBatch::hasDeepFields(*row->data->report);
    m_planHint->setText(analysedUnmeasured
                            ? QStringLiteral("The last deep analysis measured no maturity dimensions — run it again "
                                             "to plan a mission.")
                            : QStringLiteral("Run the deep analysis first — it measures which area is weakest."));
}

void MissionView::showSteps()
{
    const auto& mission = m_runner.activeMission();
    // No mission counts as zero steps, so the code below then removes all rows without a separate
    // branch.
    const std::vector<MissionStep> steps = mission ? mission->steps : std::vector<MissionStep>();
    m_banner->setVisible(mission && mission->state == State::Planned);
    m_bannerLine->setText(MissionTabText::reviewLine(std::ssize(steps)));
    // Rows are matched to steps by position, so only the difference in count is created or
    // removed. Going from 5 rows to 3 steps drops the last two, and the first three are reused for
    // whatever steps now stand there. deleteLater lets a row finish an event it is still handling.
    while (m_rows.size() > steps.size()) {
        m_rows.back()->deleteLater();
        m_rows.pop_back();
    }
    while (m_rows.size() < steps.size()) {
        auto* row = new MissionStepRow([this](const QUuid& id) { toggleEvidence(id); });
        m_rowsLayout->addWidget(row);
        m_rows.push_back(row);
    }
    // Unfolded evidence is remembered by step id, not by row, so it stays with its step even when
    // the step moves to another position.
    for (std::size_t index = 0; index < steps.size(); ++index)
        m_rows[index]->show(steps[index], qsizetype(index), m_expandedEvidence.contains(steps[index].id));
    // The state alone is not enough: the current step and its index are dereferenced below, so a
    // gated mission without a current step must hide the card.
    const bool gated = mission && mission->state == State::Gated && mission->currentStep();
    m_gateRow->setVisible(gated);
    if (gated)
        m_gate->show(*mission->currentStep(), *mission->currentStepIndex(), m_runner.isDriving(),
                     m_runner.gateWaiting());
}

void MissionView::showLive()
{
    const auto& mission = m_runner.activeMission();
    // The row outlasts the run: once driving stops, a line that is not empty remains readable, and
    // only an empty one hides the row.
    const bool shown = mission && (m_runner.isDriving() || !m_runner.liveLine().isEmpty());
    m_live->setVisible(shown);
    // Must come before the lines below, which read the mission without checking it; a row that is
    // not shown may mean there is none.
    if (!shown)
        return;
    // The ring follows the mission's state, not the driving flag, so it disappears while the
    // mission waits at a gate even though the text stays.
    m_liveBusy->setVisible(mission->state == State::Running);
    m_liveText->setText(m_runner.liveLine());
    m_turns->setText(MissionTabText::turns(mission->turnsUsed));
}

void MissionView::showFooter()
{
    const auto& mission = m_runner.activeMission();
    std::vector<MissionTabText::FooterButton> buttons;
    if (mission)
        buttons = MissionTabText::footer(mission->state, m_runner.isDriving(), MissionRunner::needsStateCheck(*mission),
                                         m_runner.projectId().has_value());
    // Builds a key of what is drawn: each button's text plus + when enabled or - when disabled.
    // Two buttons A and B with B disabled give "A+", "B-"; enabling B changes the key and rebuilds
    // the row. An unchanged key returns early, so frequent signals do not replace a button while
    // the user is pressing it.
    QStringList shown;
    for (const auto& button : buttons)
        shown << MissionTabText::buttonText(button.button) + (button.enabled ? u'+' : u'-');
    if (shown == m_footerShown)
        return;
    m_footerShown = shown;
    // A button's own click can lead the runner to signal a change and bring control back here, so
    // the buttons are deleted later, not while one is still emitting. The list is cleared at once,
    // so the accessors below see just the new buttons.
    for (QPushButton* old : m_footerButtons)
        old->deleteLater();
    m_footerButtons.clear();
    const std::optional<QUuid> project = m_runner.projectId();
    for (const auto& button : buttons) {
        auto* push = new QPushButton(MissionTabText::buttonText(button.button));
        push->setEnabled(button.enabled);
        push->setDefault(button.isDefault);
        m_footer->addWidget(push);
        m_footerButtons.push_back(push);
        switch (button.button) {
        case Button::cancel:
            // Qt maps CTRL to the Command key on macOS and to Control elsewhere.
            push->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Escape));
            connect(push, &QPushButton::clicked, this, &MissionView::askBeforeCancel);
            break;
        case Button::inBackground:
        case Button::close:
            connect(push, &QPushButton::clicked, this, &MissionView::backToOverview);
            break;
        case Button::discard:
            connect(push, &QPushButton::clicked, this, [this] { m_runner.discard(); });
            break;
        case Button::startMission:
            connect(push, &QPushButton::clicked, this, [this] { askBeforeRun(false); });
            break;
        case Button::resume:
            connect(push, &QPushButton::clicked, this, [this] { askBeforeRun(true); });
            break;
        case Button::stateCheck:
            // Agreeing only acknowledges the check. Going on with the mission takes a separate
            // press of resume, which has its own confirmation.
            connect(push, &QPushButton::clicked, this, [this] {
                Confirmation::askThen(*this,
                                      {QStringLiteral("Have you checked the interrupted step?"),
                                       QStringLiteral("Inspect the project changes and any external effects of the "
                                                      "interrupted step. Resume may run that step again. This "
                                                      "confirmation does not start it."),
                                       QStringLiteral("I checked the effects")},
                                      [this] { m_runner.acknowledgeStateCheck(); });
            });
            break;
        case Button::measureAgain:
            push->setToolTip(QStringLiteral("Runs the deep analysis again — closes the loop on this dimension"));
            connect(push, &QPushButton::clicked, this, [this] {
                // The callback is optional and defaults to empty, and calling an empty
                // std::function throws, so it is tested along with the project.
                if (m_analyzeAgain && m_runner.projectId())
                    m_analyzeAgain(*m_runner.projectId());
            });
            break;
        case Button::generateNew:
            // A cancelled mission plans for the project shown when the footer was drawn.
            connect(push, &QPushButton::clicked, this, [this, project, cancelled = mission->state == State::Cancelled] {
                const std::optional<QUuid> target = cancelled ? project : m_runner.projectId();
                if (target)
                    m_runner.generateMission(*target);
            });
            break;
        }
    }
}

// MARK: - Actions

void MissionView::toggleEvidence(const QUuid& step)
{
    // remove reports whether the id was in the set, which makes this a toggle. The first press
    // finds nothing and inserts the id; the second removes it and stops there. Since this is the
    // view's own state, no runner signal follows, and the steps are redrawn directly.
    if (!m_expandedEvidence.remove(step))
        m_expandedEvidence.insert(step);
    showSteps();
}

void MissionView::planMission()
{
    // The project is read at the click, not when the button was built, because the runner may have
    // taken another one since.
    if (const std::optional<QUuid> project = m_runner.projectId())
        m_runner.generateMission(*project);
}

void MissionView::backToOverview()
{
    // Skips the write when the overview is already selected, which spares the store a change that
    // alters nothing.
    if (m_store.state().mainTab != ProjectTab::Overview)
        m_store.set(&StoreState::mainTab, ProjectTab::Overview);
}

void MissionView::askBeforeCancel()
{
    // Reached from both the footer and the gate card. Nothing happens to the mission until the
    // callback runs.
    Confirmation::askThen(*this,
                          {QStringLiteral("Cancel the whole mission?"),
                           QStringLiteral("The mission ends here: no further step runs. A step at work is stopped, "
                                          "and you check its effects before anything resumes."),
                           QStringLiteral("Cancel Mission"), QStringLiteral("Keep the Mission"), true},
                          [this] { m_runner.cancel(); });
}

void MissionView::askBeforeRun(bool resume)
{
    const FolderCache* row = runnerProject();
    // Without a row there is no name or path to put in the notice, so no dialog opens and nothing
    // starts.
    if (!row)
        return;
    const WibbeltConfig& config = m_store.state().config;
    // Ownership is derived in steps that may each come up empty: no data or no remote URL means no
    // owner, and classify is then given the empty value along with the configured user name and
    // organisations.
    const std::optional<QString> url = row->data ? row->data->git.githubUrl : std::nullopt;
    const std::optional<QString> owner = url ? RepoOwnership::remoteOwner(*url) : std::nullopt;
    const SteeringReading* steering = ProjectReadModel::find<SteeringReading>(m_store);
    const SteeringItem* item = steering ? steering->steeringItem(row->id) : nullptr;
    // A missing steering reading, or one without an item for this project, counts as not a fork.
    const bool fork = item && item->isFork;
    const MissionTabText::RunFacts facts{row->displayName,
                                         row->path,
                                         RepoOwnership::classify(owner, config.githubUsername, config.githubOrgs),
                                         fork,
                                         config.aiProvider,
                                         config.subscriptionFallback,
                                         resume};
    // The notice describes the project as it is when the dialog opens. The callback carries only
    // the choice between resume and start, and acts on the runner as it is when the user agrees.
    RunConfirmationDialog::ask(
        MissionTabText::runNotice(facts), row->displayName, resume,
        [this, resume] {
            if (resume)
                m_runner.resume();
            else
                m_runner.start();
        },
        *this);
}

// MARK: - For tests and the bridge

QString MissionView::goalText() const
{
    return m_goal->text();
}

QString MissionView::subtitleText() const
{
    return m_subtitle->text();
}

QString MissionView::pillText() const
{
    // Visibility is asked relative to this view, so a shown pill still counts when the whole tab
    // is hidden or has not been opened yet. An empty string means there is no mission.
    return m_pill->isVisibleTo(this) ? m_pill->text() : QString();
}

QString MissionView::contentName() const
{
    return m_content->currentWidget()->objectName();
}

QString MissionView::liveText() const
{
    // Joins text and turn count as "text | turns"; empty when the row is hidden, so leftover text
    // from an earlier mission is not reported.
    return m_live->isVisibleTo(this) ? m_liveText->text() + QStringLiteral(" | ") + m_turns->text() : QString();
}

QStringList MissionView::footerTexts() const
{
    QStringList texts;
    for (const QPushButton* button : m_footerButtons)
        texts << button->text();
    return texts;
}

QPushButton* MissionView::footerButton(const QString& text) const
{
    // Matches the exact button text and gives null when the current footer has no such button. The
    // pointer is good only until the footer is next rebuilt.
    const auto found = std::ranges::find(m_footerButtons, text, &QPushButton::text);
    return found == m_footerButtons.end() ? nullptr : *found;
}

} // namespace tavrin
