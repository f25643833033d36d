/*
 * Builds a strip of tabs and buttons for one project and turns clicks into store writes, hook
 * calls or desktop calls. The constructor adds tabs, a stretch and the buttons, then brings them
 * in line with the store and the analyses. A tab click writes the store's tab, and a tab changed
 * elsewhere comes back through storeChanged. Run reports arrive through showRuns, which keeps the
 * latest one so that runSingle can check against it. Because showRuns works on the re-analyse
 * button and its holder, addButtons has to run before it.
 */
#include "Tavrin/Projects/Views/ProjectBar.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Icons.h"
#include "Tavrin/DesignKit/LiveReachArea.h"
#include "Tavrin/DesignKit/Segments.h"
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/DesignKit/WidgetSwap.h"
#include "Tavrin/Projects/RepoWebAddress.h"
#include "Tavrin/ReadModel/AnalysisReading.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/PlatformText.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

#include <algorithm>

namespace tavrin {

using BarAction = ProjectBarButtons::Action;

// The item is held by value and never replaced here: path, id and GitHub address stay those of
// construction, and a changed item needs a new bar.
ProjectBar::ProjectBar(WibbeltStore& store, SteeringItem item, ProjectBarActions actions, MenuMaker moreActions,
                       QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_item(std::move(item)),
      m_actions(std::move(actions)),
      m_tabs(new QButtonGroup(this)),
      m_makeMore(std::move(moreActions)),
      m_row(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("projectBar"));
    setFixedHeight(40);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_row->setContentsMargins(8, 0, 8, 0);
    m_row->setSpacing(4);
    // The row fills from left to right: tabs, stretch, buttons. showMore appends its widget later,
    // so that one ends up last.
    addTabs(m_row);
    m_row->addStretch(1);
    addButtons(m_row);
    showTab();
    showMore();
    connect(&m_store, &WibbeltStore::changed, this, &ProjectBar::storeChanged);
    // The analyses slice may be absent. The empty state in the other branch still gives the
    // re-analyse button its enabled state and tooltip.
    if (const AnalysisReading* analyses = ProjectReadModel::find<AnalysisReading>(m_store)) {
        analyses->watchRuns(this, [this, analyses] { showRuns(analyses->state()); });
        // Read once by hand, so that the first look doesn't depend on the watcher being called.
        showRuns(analyses->state());
    } else {
        showRuns({});
    }
}

// One segment per tab, as wide as its label.
void ProjectBar::addTabs(QHBoxLayout* row)
{
    // Made without a parent; addLayout below hands it to the row.
    auto* segments = new QHBoxLayout;
    segments->setSpacing(0);
    for (const auto& [tab, label] : EnumText<ProjectTab>::values) {
        auto* segment = new QToolButton(this);
        segment->setText(QString::fromUtf8(label));
        segment->setCheckable(true);
        liveReachArea::shows(segment); // a tab of the project's page
        segment->setAutoRaise(false);
        segment->setFont(bfont(this, 12.0));
        segment->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // Narrow insets: the picker and the buttons share the detail column's width.
        Segments::style(*segment, 3);
        // The tab's enum value serves as the button id: the click handler casts it back, and
        // showTab and tabButton look buttons up by it. The group is exclusive by default, so
        // checking one tab unchecks the last.
        m_tabs->addButton(segment, int(tab));
        segments->addWidget(segment);
    }
    segments->setObjectName(QStringLiteral("projectBarTabs"));
    row->addLayout(segments);
    // idClicked comes from clicks and not from setChecked, so showTab can check a tab without
    // writing it back to the store.
    connect(m_tabs, &QButtonGroup::idClicked, this,
            [this](int id) { m_store.set(&StoreState::mainTab, ProjectTab(id)); });
}

// Whether the item has a GitHub address is settled here once. The running flag is passed as false
// for now, since the constructor calls showRuns right after and that sets the real state.
void ProjectBar::addButtons(QHBoxLayout* row)
{
    const QColor ink = Color::secondary(palette());
    const bool hasGitHub = m_item.githubUrl.has_value();
    for (const ProjectBarButtons::Button& shown : ProjectBarButtons::buttons(hasGitHub, false)) {
        auto* button = new QToolButton(this);
        button->setIcon(QIcon(Icons::pixmap(shown.symbol, 16, ink, devicePixelRatioF())));
        button->setIconSize(QSize(16, 16));
        button->setFixedSize(24, 24); // room for the whole tab picker at the window's smallest
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setAccessibleName(PlatformText::shown(shown.label));
        button->setToolTip(PlatformText::shown(shown.tip));
        // The action is copied into the lambda because `shown` ends with the loop pass.
        connect(button, &QToolButton::clicked, this, [this, action = shown.action] { press(action); });
        m_buttons.emplace_back(shown.action, button);
        // Only the re-analyse button is wrapped; the holder takes its place in the row.
        row->addWidget(shown.action == BarAction::Reanalyze ? reanalyzeHolder(button) : button, 0, Qt::AlignVCenter);
    }
}

// A disabled button takes no secondary click: its holder does, and carries the same tooltip.
QWidget* ProjectBar::reanalyzeHolder(QToolButton* button)
{
    m_reanalyzeHolder = new QWidget(this);
    liveReachArea::sendsAtOnce(m_reanalyzeHolder); // each run sends the project's context to the AI
    auto* inside = new QHBoxLayout(m_reanalyzeHolder);
    inside->setContentsMargins(0, 0, 0, 0);
    // The layout makes the holder the button's parent, in place of the bar.
    inside->addWidget(button);
    m_reanalyzeMenu = new QMenu(m_reanalyzeHolder);
    for (const ProjectBarButtons::MenuEntry& entry : ProjectBarButtons::reanalyzeMenu())
        connect(m_reanalyzeMenu->addAction(PlatformText::onControl(entry.text)), &QAction::triggered, this,
                [this, run = entry.run] { runSingle(run); });
    m_reanalyzeHolder->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position comes in the holder's own coordinates, while popup wants global ones. With the
    // button enabled, its unhandled context menu event travels up to the holder, so the menu opens
    // in both states.
    connect(m_reanalyzeHolder, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_reanalyzeMenu->popup(m_reanalyzeHolder->mapToGlobal(at)); });
    return m_reanalyzeHolder;
}

// Keeps the report and redraws the re-analyse button from it. The GitHub argument below is false
// because only the Reanalyze entry is used.
void ProjectBar::showRuns(const AnalysisState& runs)
{
    m_runs = runs;
    const bool running = ProjectBarButtons::analysisRunning(runs, m_item.id);
    for (const ProjectBarButtons::Button& shown : ProjectBarButtons::buttons(false, running)) {
        if (shown.action != BarAction::Reanalyze)
            continue;
        QToolButton* sparkles = button(BarAction::Reanalyze);
        sparkles->setEnabled(shown.enabled);
        // A disabled button swallows the secondary click: let it through to the holder's menu.
        sparkles->setAttribute(Qt::WA_TransparentForMouseEvents, !shown.enabled);
        sparkles->setToolTip(PlatformText::shown(shown.tip));
        // While disabled, the button lets the mouse through and can't show a tooltip itself.
        m_reanalyzeHolder->setToolTip(sparkles->toolTip());
    }
}

// Null when the bar has no button for the action, so callers have to check.
QToolButton* ProjectBar::button(BarAction action) const
{
    const auto found = std::ranges::find(m_buttons, action, &std::pair<BarAction, QToolButton*>::first);
    return found == m_buttons.end() ? nullptr : found->second;
}

QToolButton* ProjectBar::tabButton(ProjectTab tab) const
{
    return qobject_cast<QToolButton*>(m_tabs->button(int(tab)));
}

// A hook that isn't set is skipped, so its button then does nothing. Terminal, editor and full
// analysis go through hooks; folder and GitHub page go to the store's desktop.
void ProjectBar::press(BarAction action)
{
    const auto call = [](const auto& hook, const auto& value) {
        if (hook)
            hook(value);
    };
    switch (action) {
    case BarAction::Terminal:
        return call(m_actions.desktop.openTerminal, m_item.path);
    case BarAction::Editor:
        return call(m_actions.desktop.openEditor, m_item.path);
    case BarAction::Folder:
        return m_store.desktop().openFolder(m_item.path);
    case BarAction::GitHub:
        // Built from the remote's slug: an ssh remote or one with credentials opens nothing.
        if (const auto address = RepoWebAddress::repository(m_item.githubUrl))
            m_store.desktop().openAddress(*address);
        return;
    case BarAction::Reanalyze:
        return call(m_actions.runFullAnalysis, m_item.id);
    }
}

// Checks at the moment of choice against the latest report, because a run may have started while
// the menu was open. A run that can't start now is dropped without a message.
void ProjectBar::runSingle(ProjectBarButtons::SingleRun run)
{
    if (!ProjectBarButtons::startsNow(run, m_runs, m_item.id))
        return;
    using ProjectBarButtons::SingleRun;
    // Anything other than the first two falls to analyzeImplementation, so a new SingleRun value
    // would land there too unless it gets its own case.
    const auto& start = run == SingleRun::DeepOnly ? m_actions.deepAnalyze
        : run == SingleRun::PotentialOnly          ? m_actions.analyzePotential
                                                   : m_actions.analyzeImplementation;
    if (start)
        start(m_item.id);
}

// An id without a button leaves the current check as it is.
void ProjectBar::showTab()
{
    if (QAbstractButton* current = m_tabs->button(int(m_store.state().mainTab)))
        current->setChecked(true);
}

// The menu acts on the project's folder entry: it comes and goes with it.
void ProjectBar::showMore()
{
    const auto& folders = m_store.state().cachedFolders;
    const bool hasFolder = std::ranges::any_of(folders,
                                               [&](const FolderCache& folder) { return folder.id == m_item.id; });
    // Acts only when folder and menu disagree: folder there and no menu makes one, menu there and
    // no folder removes it, both or neither returns. m_more is a QPointer, so a menu destroyed
    // elsewhere counts as absent.
    if (hasFolder == bool(m_more) || !m_makeMore)
        return;
    if (m_more) {
        WidgetSwap::retire(m_more);
        // Cleared at once, so that a later call can make a new menu whenever the old widget is
        // actually destroyed.
        m_more = nullptr;
        return;
    }
    // The maker may return null; the next Projects change then tries again.
    m_more = m_makeMore(m_item.id);
    if (m_more)
        m_row->addWidget(m_more, 0, Qt::AlignVCenter);
}

// One signal can carry several aspects, so both are tested; others don't concern the bar.
void ProjectBar::storeChanged(StoreAspects aspects)
{
    if (aspects & StoreAspect::Navigation)
        showTab();
    if (aspects & StoreAspect::Projects)
        showMore();
}

void ProjectBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Color::primary(palette(), 0.12));
    // The lowest pixel row: at the fixed height of 40 this is y = 39.
    painter.drawLine(0, height() - 1, width(), height() - 1);
}

} // namespace tavrin
