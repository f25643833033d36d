/*
 * Shows every tab of a project except the overview as a column of report blocks below the
 * project's name and an analysis banner. ReportPlan::blocks turns the tab, the stored record and
 * the analyzing flag into a list of block kinds, and build() makes one widget for each, the first
 * few at once and the rest after the first paint. A change of the record, or the start or end of a
 * deep or full analysis, rebuilds the whole column. Other runs only switch the texts and buttons
 * already there. Clicks go out through AnalysisDoor and LifecycleDoor, and their effect comes back
 * through the store and AnalysisReading.
 */
#include "Tavrin/Projects/Views/ProjectReportPage.h"

#include "Tavrin/Analyses/AnalysisDoor.h"
#include "Tavrin/Analyses/AnalysisRequests.h"
#include "Tavrin/DesignKit/BusyMark.h"
#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/EmptyTabState.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/Panel.h"
#include "Tavrin/DesignKit/SectionHeader.h"
#include "Tavrin/DesignKit/SymbolIcon.h"
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/Lifecycle/LifecycleDoor.h"
#include "Tavrin/Lifecycle/LifecycleRequests.h"
#include "Tavrin/Projects/AnalysisBanner.h"
#include "Tavrin/Projects/DemandLook.h"
#include "Tavrin/Projects/ProjectRow.h"
#include "Tavrin/Projects/RadarLook.h"
#include "Tavrin/Projects/Views/ArchDiagramView.h"
#include "Tavrin/Projects/Views/ArchPanel.h"
#include "Tavrin/Projects/Views/CockpitParts.h"
#include "Tavrin/Projects/Views/DeepAnalyzingBanner.h"
#include "Tavrin/Projects/Views/DeepHint.h"
#include "Tavrin/Projects/Views/GitStatusPanel.h"
#include "Tavrin/Projects/Views/HealthPanel.h"
#include "Tavrin/Projects/Views/IntentEditor.h"
#include "Tavrin/Projects/Views/LandingUrlCard.h"
#include "Tavrin/Projects/Views/MarketingView.h"
#include "Tavrin/Projects/Views/NextStepPanel.h"
#include "Tavrin/Projects/Views/RadarPanel.h"
#include "Tavrin/Projects/Views/ReadmeTab.h"
#include "Tavrin/Projects/Views/RoadmapPanel.h"
#include "Tavrin/Projects/Views/StackPanel.h"
#include "Tavrin/Projects/Views/ThreadsPanel.h"
#include "Tavrin/Projects/Views/TimelinePanel.h"
#include "Tavrin/Projects/Views/VisionPanel.h"
#include "Tavrin/ReadModel/AnalysisReading.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/Steering/Views/DecisionBlock.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

using Kind = ReportBlock::Kind;

// Used both between heading, banner and content and between the blocks inside the content, so the
// gaps look the same across the two nested layouts.
constexpr int reportSpacing = 22;

// A spinner at small size: the busy bar.
QWidget* reportSpinner(QWidget* parent)
{
    return BusyMark::bar(QSize(48, 8), parent);
}

// Starts out wrapping and in plain text. Findings and other stored texts pass through here, and a
// "<" in them must appear as a character instead of being taken for rich text.
KitLabel* reportLabel(const QString& text, TextStyle style, QWidget* parent,
                      KitLabel::Tone tone = KitLabel::Tone::primary)
{
    auto* label = new KitLabel(text, parent);
    label->style(style).tone(tone).wrapping();
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A rounded, tinted box around a row.
QWidget* tintedRow(QWidget* parent, const QString& name, const QColor& fill, const QColor& border, int radius)
{
    // The name serves as object name and as the "#name" selector, which keeps background and
    // border on this box and off the labels and buttons inside it. An invalid border colour leaves
    // the border out. With the name frozenCard and radius 14 the sheet reads "#frozenCard {
    // background: …; border-radius: 14px; border: 1px solid …; }".
    auto* box = new QWidget(parent);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_StyledBackground);
    QString sheet =
        QStringLiteral("#%1 { background: %2; border-radius: %3px;").arg(name, Color::css(fill)).arg(radius);
    if (border.isValid())
        sheet += QStringLiteral(" border: 1px solid %1;").arg(Color::css(border));
    box->setStyleSheet(sheet + QStringLiteral(" }"));
    return box;
}

} // namespace

// Record and analyzing flag must be read before rebuild(), because the block plan is made from
// both. The banner starts hidden, so that the first refreshBanner() compares against a consistent
// "nothing shown" state.
ProjectReportPage::ProjectReportPage(WibbeltStore& store, QUuid project, ProjectTab tab, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_project(project),
      m_tab(tab),
      m_layout(new QVBoxLayout(this)),
      m_banner(new QWidget(this))
{
    setObjectName(QStringLiteral("projectReportPage"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(reportSpacing);
    m_layout->addLayout(headingRow());
    m_banner->setObjectName(QStringLiteral("analysisBanner"));
    m_banner->hide();
    m_layout->addWidget(m_banner);
    if (const FolderCache* row = projectRow(store, project))
        m_record = row->data;
    m_analyzing = analyzing();
    rebuild();
    refreshBanner();

    // The signal names only the aspect and not the project, so changes to other projects arrive
    // here too; onStoreChanged() sorts those out.
    connect(&store, &WibbeltStore::changed, this, [this](StoreAspects aspects) {
        if (aspects.testFlag(StoreAspect::Projects))
            onStoreChanged();
    });
    if (const AnalysisReading* analyses = ProjectReadModel::find<AnalysisReading>(store))
        analyses->watchRuns(this, [this] { refreshRuns(); });
    // The confirmation of a finished analysis ends at the first look after three minutes.
    m_bannerTimer.setInterval(30000);
    // Time passing sends no signal, so the timer has to look again. With a look every 30 seconds,
    // a confirmation that expires after three minutes can stay up to about three and a half.
    connect(&m_bannerTimer, &QTimer::timeout, this, &ProjectReportPage::refreshBanner);
    m_bannerTimer.start();
}

// Returns null for the overview tab, for a null id and for a project without a row in the store,
// so the caller has to check the result before using it.
ProjectReportPage* ProjectReportPage::make(WibbeltStore& store, QUuid project, ProjectTab tab)
{
    if (tab == ProjectTab::Overview || project.isNull() || !projectRow(store, project))
        return nullptr;
    return new ProjectReportPage(store, project, tab);
}

// The project's name; its actions menu is the project bar's.
QHBoxLayout* ProjectReportPage::headingRow()
{
    auto* row = new QHBoxLayout;
    const FolderCache* project = projectRow(m_store, m_project);
    auto* name = new KitLabel(project ? project->displayName : QString(), this);
    name->style(TextStyle::title2, QFont::DemiBold);
    name->setTextFormat(Qt::PlainText);
    row->addWidget(name, 1);
    return row;
}

// The caller picks the set of running projects by member pointer, for example
// &AnalysisState::marketingIds, so one lookup serves each kind of run. Without an AnalysisReading
// nothing counts as running.
bool ProjectReportPage::running(QSet<QUuid> AnalysisState::*marks) const
{
    const AnalysisReading* analyses = ProjectReadModel::find<AnalysisReading>(m_store);
    return analyses && (analyses->state().*marks).contains(m_project);
}

// Deep and full analyses count as one state here. When a full run goes on while its deep part
// ends, the answer stays true and refreshRuns() does not rebuild.
bool ProjectReportPage::analyzing() const
{
    return running(&AnalysisState::deepAnalyzingIds) || running(&AnalysisState::fullAnalysisIds);
}

// Rebuilds only if this project's record reads differently. Rebuilding on each Projects change
// would throw away and recreate the widgets, with whatever state they hold, for changes the page
// doesn't show.
void ProjectReportPage::onStoreChanged()
{
    const FolderCache* row = projectRow(m_store, m_project);
    std::optional<WibbeltData> record = row ? row->data : std::nullopt;
    // Presence is compared first, then the content as JSON. None before and none now is the same;
    // none before and a record now is not, and the && then stops before m_record is dereferenced
    // while empty.
    const bool same = record.has_value() == m_record.has_value() && (!record || record->toJson() == m_record->toJson());
    if (same)
        return;
    m_record = std::move(record);
    rebuild();
}

// A flip of the analyzing flag changes which blocks are planned, so the page is rebuilt and the
// new widgets read the current run marks as they are made. In the other case the existing cards
// and buttons are updated in place. The banner is refreshed either way, since its step text can
// change while the flag stays the same.
void ProjectReportPage::refreshRuns()
{
    const bool nowAnalyzing = analyzing();
    if (nowAnalyzing != m_analyzing) {
        m_analyzing = nowAnalyzing;
        rebuild(); // the deep placeholders and the no-report state change their form
    } else {
        if (m_setupCheck)
            m_setupCheck->setRunning(running(&AnalysisState::setupCheckIds));
        if (m_potentialCta)
            m_potentialCta->setRunning(running(&AnalysisState::analyzingPotentialIds));
        if (m_demand)
            m_demand->setRunning(running(&AnalysisState::validatingDemandIds));
        for (const RunButton& run : m_runButtons) {
            if (!run.button)
                continue;
            // Uses the same two texts and the same enabled rule as runButton(), so a button looks
            // alike whether it was built during a run or the run began later.
            const bool on = running(run.marks);
            run.button->setText(on ? run.running : run.idle);
            run.button->setEnabled(!on);
        }
    }
    refreshBanner();
}

void ProjectReportPage::refreshBanner()
{
    const AnalysisReading* analyses = ProjectReadModel::find<AnalysisReading>(m_store);
    std::optional<QString> step;
    std::optional<QDateTime> doneAt;
    if (analyses) {
        // The contains() checks keep "no entry" apart from an entry with an empty value: value()
        // alone would give a default string or date that looks like a real one.
        if (analyses->state().fullAnalysisStep.contains(m_project))
            step = analyses->state().fullAnalysisStep.value(m_project);
        if (analyses->state().fullAnalysisDoneAt.contains(m_project))
            doneAt = analyses->state().fullAnalysisDoneAt.value(m_project);
    }
    const std::optional<AnalysisBanner> banner = AnalysisBanner::of(step, doneAt, m_store.now());
    const QString shown = banner ? banner->text : QString();
    // Returns early if the text is unchanged and visibility already fits. With no banner wanted
    // and none shown, both texts are empty, isHidden() is true and has_value() is false, so the
    // two differ and nothing is redone. This keeps the 30-second timer from recreating the same
    // row each time.
    if (shown == bannerText() && m_banner->isHidden() != banner.has_value())
        return;
    // The old layout has to go first, because a widget that still has a layout refuses a new one.
    // Deleting a layout leaves its widgets alive, so they are deleted separately. Only direct
    // children are listed: deeper ones die with their parent and would otherwise be deleted twice.
    delete m_banner->layout();
    qDeleteAll(m_banner->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    m_banner->setVisible(banner.has_value());
    m_banner->setProperty("bannerText", shown);
    if (!banner)
        return;
    auto* row = new QHBoxLayout(m_banner);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(10);
    if (banner->running) {
        row->addWidget(reportSpinner(m_banner));
        row->addWidget(reportLabel(banner->text, TextStyle::callout, m_banner), 1);
        row->addWidget(reportLabel(QStringLiteral("takes a few minutes"), TextStyle::caption, m_banner,
                                   KitLabel::Tone::secondary));
    } else {
        auto* check = new SymbolIcon(QStringLiteral("checkmark.circle.fill"), 15, true, m_banner);
        check->setColor(Color::systemGreen());
        row->addWidget(check);
        row->addWidget(reportLabel(banner->text, TextStyle::callout, m_banner), 1);
    }
    m_banner->setAttribute(Qt::WA_StyledBackground);
    m_banner->setStyleSheet(QStringLiteral("#analysisBanner { background: %1; border-radius: 8px; }")
                                .arg(Color::css(Color::withOpacity(Color::quaternaryFill(palette()), 0.5))));
}

QString ProjectReportPage::bannerText() const
{
    // isHidden() tells whether the banner itself was hidden. isVisible() would also be false while
    // the page is not on screen, and the text would then seem to be missing.
    return m_banner->isHidden() ? QString() : m_banner->property("bannerText").toString();
}

// Replaces the content as a whole, leaving heading and banner alone. Only the first blocks are
// built here, so the page appears quickly; the rest follows from paintEvent() or from the timer
// below, whichever comes first.
void ProjectReportPage::rebuild()
{
    // The entries refer to buttons of the content about to be discarded. The new blocks register
    // their own buttons again in runButton().
    m_runButtons.clear();
    if (m_content) {
        m_layout->removeWidget(m_content);
        // Deletion waits until control is back in the event loop, so a rebuild reached from a
        // signal of one of these widgets doesn't destroy the sender in the middle of its own call.
        m_content->deleteLater();
    }
    m_content = new QWidget(this);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(reportSpacing);
    column->addStretch(1);
    m_layout->addWidget(m_content, 1);
    m_blocks = ReportPlan::blocks(m_tab, m_record, m_analyzing);
    m_built = 0;
    // Marks timers set for the previous content as outdated. If a timer was started with
    // generation 4 and another rebuild follows, it finds 5 and does nothing, while the newer timer
    // finishes the new content.
    ++m_generation;
    buildBlocks(firstScreenBlocks);
    // The rest once the first screen is painted, or a moment later for a page not on screen.
    if (!complete())
        QTimer::singleShot(restDelayMs, this, [this, generation = m_generation] { buildRest(generation); });
}

void ProjectReportPage::buildRest(quint64 generation)
{
    if (generation == m_generation)
        buildBlocks(m_blocks.size());
}

// The rest is built through a zero timer, after this event has returned, because adding widgets
// changes the layout that is just being painted. Several paints may queue several timers; the
// first one builds everything left and the later ones find nothing to do.
void ProjectReportPage::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (!complete())
        QTimer::singleShot(0, this, [this, generation = m_generation] { buildRest(generation); });
}

// Continues at m_built, so repeated calls never build a block twice. With eight blocks and a limit
// of three, the first call builds 0 to 2 and a later call with eight builds 3 to 7. The limit is
// capped at the number of blocks, and a block that yields no widget still counts as built.
void ProjectReportPage::buildBlocks(size_t upTo)
{
    auto* column = static_cast<QVBoxLayout*>(m_content->layout());
    for (; m_built < std::min(upTo, m_blocks.size()); ++m_built)
        if (QWidget* widget = build(m_blocks[m_built]))
            column->insertWidget(column->count() - 1, widget); // above the closing stretch
}

// Many cases dereference report, m_record or an optional part of the report without asking. They
// depend on ReportPlan::blocks planning such a kind only when its data is there, so a new kind
// needs its condition in the plan as well as its case here.
QWidget* ProjectReportPage::build(const ReportBlock& block)
{
    const ReEntryReport* report = m_record && m_record->report ? &*m_record->report : nullptr;
    switch (block.kind) {
    case Kind::Readme:
        return readmeTab();
    case Kind::NoReport:
        return noReportState();
    case Kind::Frozen:
        return frozenCard();
    case Kind::Header:
        return new SectionHeader(block.title, block.role, m_content);
    case Kind::VisionHealth: {
        auto* vision = new VisionPanel(
            report->vision, m_record->ownerIntent ? std::optional(m_record->ownerIntent->text) : std::nullopt, true,
            m_content);
        connect(vision, &VisionPanel::editRequested, this, &ProjectReportPage::openIntentEditor);
        return grid(vision, new HealthPanel(*report, m_content));
    }
    case Kind::MaturityRadar:
    case Kind::ArchitectureRadar:
    case Kind::ImplementationRadar:
    case Kind::IdeaRadar:
    case Kind::ProblemRadar:
    case Kind::BusinessRadar:
        return radar(block.kind);
    case Kind::GitStatus:
        // A folder that is not a git repository still gets the panel, which receives nullopt in
        // place of the git data.
        return new GitStatusPanel(m_record->git.isRepo ? std::optional(m_record->git) : std::nullopt, m_content);
    case Kind::NextStep:
        return new NextStepPanel(*report, m_content);
    case Kind::Findings:
        return findingsCard(*report->implementation->befunde);
    case Kind::MarketingButton:
        return runButton(
            &AnalysisState::marketingIds, QStringLiteral("Create Marketing Strategy"),
            QStringLiteral("Building the strategy (with market signals)…"), QStringLiteral("megaphone"), true,
            [this](AnalysisRequests& a) { a.analyzeMarketing(m_project); },
            QStringLiteral("Positioning, channels, launch plan and ready-to-use launch copy — enriched "
                           "with real Hacker News/Product Hunt signals."));
    case Kind::RateArchitectureButton:
        return runButton(&AnalysisState::analyzingPotentialIds, QStringLiteral("Rate Architecture"),
                         QStringLiteral("Analyzing…"), QStringLiteral("sparkles"), false,
                         [this](AnalysisRequests& a) { a.analyzePotential(m_project); });
    case Kind::ImplementationButton:
        return runButton(
            &AnalysisState::implementingIds, QStringLiteral("Start Implementation Audit"),
            QStringLiteral("Audit running — the model is reading the code…"), QStringLiteral("sparkles"), true,
            [this](AnalysisRequests& a) { a.analyzeImplementation(m_project); },
            QStringLiteral("The model reads the real code (read-only) and rates AI slop, drift, "
                           "maintainability and more."));
    case Kind::BusinessButton:
        return runButton(&AnalysisState::analyzingPotentialIds, QStringLiteral("Analyze Business Radar"),
                         QStringLiteral("Analyzing potential…"), QStringLiteral("sparkles"), false,
                         [this](AnalysisRequests& a) { a.analyzePotential(m_project); });
    case Kind::SetupCheck:
        return setupCheckCard(*report->setupCheck);
    case Kind::DeepBanner: {
        auto* banner = new DeepAnalyzingBanner(m_project, m_content);
        if (const AnalysisReading* analyses = ProjectReadModel::find<AnalysisReading>(m_store))
            banner->follow(*analyses);
        return banner;
    }
    case Kind::DeepHint: {
        auto* hint = new DeepHint(m_content);
        connect(hint, &DeepHint::startRequested, this, &ProjectReportPage::startDeep);
        return hint;
    }
    case Kind::TimelineThreads:
        // Missing lists become empty ones, so both panels are always built. ArchStack below
        // differs: there a card without content is left out.
        return grid(new TimelinePanel(report->lastState.value_or(std::vector<CommitState>{}), m_content),
                    new ThreadsPanel(report->threads.value_or(std::vector<OpenThread>{}), m_content));
    case Kind::ArchDiagram:
        return new ArchDiagramView(*report->architecture, report->edges.value_or(std::vector<ArchEdge>{}),
                                   Color::hex(ReportPlan::accentText(m_record)), m_content);
    case Kind::ArchStack: {
        // Only the cards that have something to show.
        const auto layers = report->architecture.value_or(std::vector<ArchLayer>{});
        const auto stack = report->stack.value_or(std::vector<StackItem>{});
        const auto history = report->history.value_or(std::vector<QString>{});
        // With no layers but two stack items, the left side is null and the stack card stands
        // alone in the right column. The stack card stays out only when both stack and history are
        // empty.
        return grid(layers.empty() ? nullptr : new ArchPanel(layers, m_content),
                    stack.empty() && history.empty() ? nullptr : new StackPanel(stack, history, m_content));
    }
    case Kind::Roadmap:
        return new RoadmapPanel(report->roadmap.value_or(std::vector<RoadmapItem>{}), m_content);
    case Kind::PotentialCallToAction:
        return callToAction();
    case Kind::Demand:
        return demandPanel(report->demand);
    case Kind::LandingCard:
        return new LandingUrlCard(m_store, *projectRow(m_store, m_project), m_content);
    case Kind::Marketing:
        return new MarketingView(*report->marketing, Color::hex(ReportPlan::accentText(m_record)), m_content);
    }
    return nullptr;
}

// Puts two cards side by side in columns of equal stretch. Either may be null. The callers create
// the cards under m_content, and they are moved to the host here, so they are deleted along with
// it.
QWidget* ProjectReportPage::grid(QWidget* left, QWidget* right)
{
    auto* host = new QWidget(m_content);
    auto* grid = new QGridLayout(host);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(14);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(0, 10);
    grid->setColumnMinimumWidth(1, 10);
    // Each card keeps its own height, as the cards of a lazy grid do; a card left out leaves its
    // column empty.
    for (int column = 0; QWidget * card : {left, right}) {
        if (card) {
            card->setParent(host);
            grid->addWidget(card, 0, column, Qt::AlignTop);
        }
        ++column;
    }
    return host;
}

QWidget* ProjectReportPage::radar(ReportBlock::Kind kind)
{
    // Dereferenced below without a check, so RadarLook::of must know each radar kind that build()
    // sends here. A new radar kind needs its look first.
    const std::optional<RadarLook> look = RadarLook::of(kind);
    return new RadarPanel(RadarLook::dimensions(kind, *m_record->report), Color::hex(ReportPlan::accentText(m_record)),
                          *look, m_content);
}

QWidget* ProjectReportPage::findingsCard(const std::vector<QString>& findings)
{
    auto* host = new QWidget(m_content);
    host->setObjectName(QStringLiteral("findingsCard"));
    Panel* panel = CockpitParts::panelIn(host);
    panel->column()->addLayout(CockpitParts::headerRow(
        QStringLiteral("magnifyingglass"), QStringLiteral("Concrete findings"), Color::systemOrange(), panel));
    auto* list = new QVBoxLayout;
    list->setSpacing(6);
    for (const QString& finding : findings) {
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        KitLabel* bullet = reportLabel(QStringLiteral("•"), TextStyle::callout, panel, KitLabel::Tone::secondary);
        // reportLabel() turns wrapping on. The bullet gives that up and takes a fixed width, so
        // the finding beside it gets all the remaining space.
        bullet->wrapping(false);
        bullet->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        row->addWidget(bullet, 0, Qt::AlignTop);
        row->addWidget(reportLabel(finding, TextStyle::callout, panel), 1);
        list->addLayout(row);
    }
    panel->column()->addLayout(list);
    return host;
}

// Builds a button that shows one kind of run and starts it. For the marketing button, the
// project's id in marketingIds means the running text and a disabled button; otherwise the idle
// text shows and it can be clicked. The caption is optional and goes underneath.
QWidget* ProjectReportPage::runButton(QSet<QUuid> AnalysisState::*marks, const QString& idle, const QString& running,
                                      const QString& symbol, bool large, std::function<void(AnalysisRequests&)> start,
                                      const QString& caption)
{
    auto* host = new QWidget(m_content);
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* button = new QPushButton(m_content);
    button->setObjectName(QStringLiteral("run:") + idle);
    button->setProperty("symbol", symbol);
    if (large) {
        button->setDefault(true);
        button->setMinimumHeight(32);
    }
    // The parameter running hides the method of that name, hence this->.
    const bool on = this->running(marks);
    button->setText(on ? running : idle);
    button->setEnabled(!on);
    // The click changes neither text nor state of the button itself; refreshRuns() does that once
    // the run is marked. The requests are looked up at each click, and without them the click does
    // nothing.
    connect(button, &QPushButton::clicked, this, [this, start = std::move(start)] {
        if (AnalysisRequests* analyses = AnalysisDoor::requests(m_store))
            start(*analyses);
    });
    column->addWidget(button, 0, Qt::AlignLeft);
    if (!caption.isEmpty())
        column->addWidget(reportLabel(caption, TextStyle::caption, host, KitLabel::Tone::secondary));
    // Keeps the marks and both texts with the button, as refreshRuns() needs them to switch it
    // without a rebuild.
    m_runButtons.push_back({button, marks, idle, running});
    return host;
}

QWidget* ProjectReportPage::frozenCard()
{
    const QColor cyan(50, 173, 230);
    QWidget* card = tintedRow(m_content, QStringLiteral("frozenCard"), Color::withOpacity(cyan, 0.08),
                              Color::withOpacity(cyan, 0.25), 14);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(10);
    auto* flake = new SymbolIcon(QStringLiteral("snowflake"), 18, true, card);
    flake->setColor(cyan);
    row->addWidget(flake);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = reportLabel(QStringLiteral("Frozen"), TextStyle::callout, card);
    title->style(TextStyle::callout, QFont::DemiBold);
    texts->addWidget(title);
    texts->addWidget(reportLabel(QStringLiteral("Deliberately at rest — not archived, nothing planned. No longer shows "
                                                "up in any recommendation or audit."),
                                 TextStyle::caption, card, KitLabel::Tone::secondary));
    row->addLayout(texts, 1);
    auto* unfreeze = new QPushButton(QStringLiteral("Unfreeze"), card);
    unfreeze->setObjectName(QStringLiteral("unfreeze"));
    connect(unfreeze, &QPushButton::clicked, this, [this] {
        // This flips the mark instead of clearing it, so the card must only be planned for a
        // project that is frozen. The card doesn't remove itself: it goes when the changed record
        // reaches onStoreChanged().
        if (LifecycleRequests* lifecycle = LifecycleDoor::requests(m_store))
            lifecycle->toggleFrozen(m_project);
    });
    row->addWidget(unfreeze);
    return card;
}

// Shows either a spinner or the button that starts the analysis. Nothing here follows the run by
// itself, because a change of m_analyzing rebuilds the page and with it this state.
QWidget* ProjectReportPage::noReportState()
{
    auto* host = new QWidget(m_content);
    host->setObjectName(QStringLiteral("noReportState"));
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    // There may be no decision for the project. The padded layout is made only with a block to
    // hold, so that no empty margin pushes the rest down.
    if (DecisionBlock* decision = DecisionBlock::forProject(m_store, m_project, host)) {
        auto* padded = new QVBoxLayout;
        padded->setContentsMargins(22, 22, 22, 22);
        padded->addWidget(decision);
        column->addLayout(padded);
    }
    column->addSpacing(40);
    auto* centre = new QVBoxLayout;
    centre->setSpacing(10);
    centre->setAlignment(Qt::AlignHCenter);
    auto* sparkles = new SymbolIcon(QStringLiteral("sparkles"), 28, false, host);
    sparkles->setTone(KitLabel::Tone::secondary);
    centre->addWidget(sparkles, 0, Qt::AlignHCenter);
    auto* title = new KitLabel(m_analyzing ? QStringLiteral("Analyzing…") : QStringLiteral("Not analyzed yet"), host);
    title->setObjectName(QStringLiteral("noReportTitle"));
    title->style(TextStyle::headline);
    centre->addWidget(title, 0, Qt::AlignHCenter);
    if (m_analyzing) {
        centre->addWidget(reportSpinner(host), 0, Qt::AlignHCenter);
    } else {
        auto* text = new KitLabel(QStringLiteral("This project has no re-entry report yet."), host);
        text->style(TextStyle::subheadline).tone(KitLabel::Tone::secondary);
        centre->addWidget(text, 0, Qt::AlignHCenter);
        auto* analyze = new QPushButton(QStringLiteral("🔬 Analyze Now"), host);
        analyze->setObjectName(QStringLiteral("analyzeNow"));
        analyze->setDefault(true);
        analyze->setMinimumHeight(32);
        connect(analyze, &QPushButton::clicked, this, &ProjectReportPage::startDeep);
        centre->addWidget(analyze, 0, Qt::AlignHCenter);
    }
    column->addLayout(centre);
    column->addSpacing(40);
    return host;
}

// Serves both the deep hint and the "Analyze Now" button. It asks for nothing while a deep
// analysis of this project is already marked as running, so a second click during the run has no
// effect.
void ProjectReportPage::startDeep()
{
    const AnalysisReading* analyses = ProjectReadModel::find<AnalysisReading>(m_store);
    AnalysisRequests* requests = AnalysisDoor::requests(m_store);
    if (analyses && requests && !analyses->state().deepAnalyzingIds.contains(m_project))
        requests->deepAnalyze(m_project, true);
}

QWidget* ProjectReportPage::readmeTab()
{
    auto* tab = new ReadmeTab(m_store.desktop(), m_content);
    const FolderCache* row = projectRow(m_store, m_project);
    // Without a row in the store the tab gets an empty path.
    tab->showFolder(row ? row->path : QString());
    return tab;
}

QWidget* ProjectReportPage::setupCheckCard(const SetupCheck& check)
{
    auto* card = new SetupCheckCard(check, running(&AnalysisState::setupCheckIds), m_content);
    connect(card, &SetupCheckCard::rerunRequested, this, [this] {
        if (AnalysisRequests* analyses = AnalysisDoor::requests(m_store))
            analyses->runSetupCheck(m_project);
    });
    // Remembered so that refreshRuns() can switch the card's running state in place; the call to
    // action and the demand panel below are kept for the same reason.
    m_setupCheck = card;
    return card;
}

QWidget* ProjectReportPage::callToAction()
{
    auto* cta = new AnalysisCallToAction(DemandLook::potentialCallToAction(),
                                         running(&AnalysisState::analyzingPotentialIds), m_content);
    connect(cta, &AnalysisCallToAction::runRequested, this, [this] {
        if (AnalysisRequests* analyses = AnalysisDoor::requests(m_store))
            analyses->analyzePotential(m_project);
    });
    m_potentialCta = cta;
    return cta;
}

QWidget* ProjectReportPage::demandPanel(const std::optional<DemandVerdict>& verdict)
{
    auto* panel = new DemandPanel(verdict, running(&AnalysisState::validatingDemandIds), m_content);
    connect(panel, &DemandPanel::runRequested, this, [this] {
        if (AnalysisRequests* analyses = AnalysisDoor::requests(m_store))
            analyses->validateDemand(m_project);
    });
    m_demand = panel;
    return panel;
}

// Allows one editor at a time: a further request while it is open changes nothing. The editor
// starts with the stored intent, or empty if there is none, and is deleted when closed.
void ProjectReportPage::openIntentEditor()
{
    if (m_editor)
        return;
    const FolderCache* row = projectRow(m_store, m_project);
    const QString stored = m_record && m_record->ownerIntent ? m_record->ownerIntent->text : QString();
    m_editor = new IntentEditor(row ? row->displayName : QString(), stored, this);
    m_editor->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_editor, &IntentEditor::saveRequested, this, [this](const QString& text) { saveIntent(text); });
    m_editor->open();
}

// The editor closes only once the record holds what was saved; a failed write leaves it open
// with the text, and the store's status line says what went wrong.
QCoro::Task<> ProjectReportPage::saveIntent(QString text)
{
    // The page can be destroyed while the write is awaited. self is therefore tested before any
    // member is touched again, and m_editor after it, since the user may have closed the editor
    // meanwhile. The text is taken by value because the signal's argument is gone by the time the
    // coroutine resumes.
    QPointer self(this);
    LifecycleRequests* lifecycle = LifecycleDoor::requests(m_store);
    if (!lifecycle)
        co_return;
    QCoro::Task<> saving = lifecycle->setOwnerIntent(m_project, text);
    co_await saving;
    if (!self || !m_editor)
        co_return;
    // The row is looked up afresh after the wait, since success is judged by what the store holds
    // now and not by the call having returned.
    const FolderCache* row = projectRow(m_store, m_project);
    const std::optional<OwnerIntent> now = row && row->data ? row->data->ownerIntent : std::nullopt;
    const QString wanted = text.trimmed();
    // Compared with the trimmed text: entering "  ship it " counts as saved once the record holds
    // "ship it". Blank input means removing the intent, so it counts as saved when the record has
    // none.
    const bool stored = wanted.isEmpty() ? !now.has_value() : now && now->text == wanted;
    m_editor->finishSaving(stored);
}

} // namespace tavrin
