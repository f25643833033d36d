/*
 * Shows one project as a column of a header, a decision block, a work line, costs, a pick-up
 * section, folds and the sections supplied by the caller. The constructor creates the widgets, and
 * the show methods then fill them from m_item and the store; the same methods run again when
 * signals arrive. m_item is a copy of the steering row, replaced when that row changes, whereas
 * the cached folder is looked up in the store at each use. The handover lines are read once per
 * page by a coroutine and join the pick-up section when they arrive.
 */
#include "Tavrin/Projects/Views/ProjectPage.h"

#include "Tavrin/AI/ReEntryPoint.h"
#include "Tavrin/Analyses/AnalysisDoor.h"
#include "Tavrin/Analyses/AnalysisRequests.h"
#include "Tavrin/DesignKit/FlowLayout.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/PageFold.h"
#include "Tavrin/DesignKit/SymbolIcon.h"
#include "Tavrin/DesignKit/WidgetSwap.h"
#include "Tavrin/Lifecycle/Views/DeleteProjectDialog.h"
#include "Tavrin/Platform/DesktopOpener.h"
#include "Tavrin/Projects/ProjectPageTexts.h"
#include "Tavrin/Projects/Views/CostSection.h"
#include "Tavrin/Projects/Views/NextStepsList.h"
#include "Tavrin/Projects/Views/PickUpSection.h"
#include "Tavrin/ReadModel/ActivityReading.h"
#include "Tavrin/ReadModel/AgentsAtWork.h"
#include "Tavrin/ReadModel/AnalysisReading.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/Steering/FocusStore.h"
#include "Tavrin/Steering/Views/DecisionBlock.h"
#include "Tavrin/Steering/Views/WorkStepButtons.h"
#include "Tavrin/Steering/Views/WorkSteps.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/AbbreviatedPath.h"

#include <QDir>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrin {

// m_analyses and m_focus are looked up this one time and are null without their feature, so each
// use tests them. The decision slot starts without an owner and gets one when it is added to the
// column.
ProjectPage::ProjectPage(WibbeltStore& store, const SteeringItem& item, ProjectRouteParts parts, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_analyses(ProjectReadModel::find<AnalysisReading>(store)),
      m_focus(store.findSlice<FocusStore>()),
      m_parts(std::move(parts)),
      m_item(item),
      m_decisionSlot(new QVBoxLayout)
{
    setObjectName(QStringLiteral("ProjectPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(22);
    buildHeader(*layout);
    // The slot keeps the block's place in the column. The block is replaced whenever the row
    // changes, and adding it straight to the column would put it at the end.
    m_decisionSlot->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_decisionSlot);
    buildWorkLine(*layout);
    // The caller's sections come in three stretches, split at the orders of the costs and the
    // sharpening rounds, so that they fall between the page's own sections. The split stays the
    // same when one of those two is missing.
    addSections(*layout, {.to = ProjectPageOrder::costs});
    if (m_parts.costs.present()) {
        m_costs = new CostSection(m_parts.costs, m_item.path);
        layout->addWidget(m_costs);
    }
    m_pickUp = new PickUpSection(
        {[this] { startDeepAnalysis(); },
         [this] { m_store.desktop().startAgent(m_item.path, PickUpSection::continuePrompt, QStringLiteral("claude")); },
         [this] { startWithProvider(); },
         [this] {
             // Writes the tab only when another one is selected, which spares the store a write
             // that changes nothing.
             if (m_store.state().mainTab != ProjectTab::Bericht)
                 m_store.set(&StoreState::mainTab, ProjectTab::Bericht);
         }});
    layout->addWidget(m_pickUp);
    // The fold makes its content through this function, which looks the report up at that moment.
    // A later refresh() of the fold therefore gets the current steps, not those from when the page
    // was built.
    m_next = new PageFold(QStringLiteral("Next Steps"), QStringLiteral("fold.page.next"), [this]() -> QWidget* {
        return new NextStepsList(
            ProjectPageTexts::nextSteps(folder() && folder()->data ? folder()->data->report : std::nullopt));
    });
    layout->addWidget(m_next);
    addSections(*layout, {ProjectPageOrder::costs, ProjectPageOrder::sharpening});
    if (m_parts.sharpening) {
        // Noted before the fold exists, so the first showSharpening() finds the loop unchanged and
        // does not have the content made a second time.
        m_shownRorarodor = rorarodor();
        m_sharpening = new PageFold(QStringLiteral("Sharpening Rounds"), QStringLiteral("fold.page.rorarodor"),
                                    [this] { return m_parts.sharpening(rorarodor().value_or(Rorarodor{})); });
        layout->addWidget(m_sharpening);
    }
    addSections(*layout, {.from = ProjectPageOrder::sharpening});
    layout->addStretch(1);

    // The first fill. It needs every widget above, and it comes before the connections, so no
    // signal can reach a page that is only partly built.
    showDecision();
    showWhen();
    showWorkLine();
    showPickUp();
    showNextSteps();
    showSharpening();
    connectStore();
    // The returned task is not kept: the coroutine runs on by itself and guards against the page's
    // end. It stands last because it finishes in showPickUp(), which needs m_pickUp.
    loadHandover();
}

void ProjectPage::addSections(QVBoxLayout& layout, SectionOrders orders)
{
    if (!m_parts.sections)
        return;
    for (QWidget* section : m_parts.sections(m_item.id.toString(), orders))
        layout.addWidget(section);
}

void ProjectPage::buildHeader(QVBoxLayout& layout)
{
    m_when = new KitLabel;
    m_when->points(11).tone(KitLabel::Tone::secondary).wrapping();
    m_when->setAlignment(Qt::AlignHCenter);
    layout.addWidget(m_when);

    m_title = new KitLabel(m_item.name);
    m_title->points(28, QFont::Bold).wrapping();
    m_path = new KitLabel(abbreviatedPath(m_item.path, QDir::homePath()));
    m_path->points(12).tone(KitLabel::Tone::secondary).wrapping();
    for (KitLabel* label : {m_title, m_path})
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_delete = new LinkButton(QStringLiteral("Delete…"), 12);
    m_delete->setToolTip(QStringLiteral("Moves the folder to the Trash once you type the project's name"));
    connect(m_delete, &QPushButton::clicked, this, &ProjectPage::askDelete);

    auto* names = new QVBoxLayout;
    names->setSpacing(4);
    names->addWidget(m_title);
    names->addWidget(m_path);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    // The names take the spare width and the button stays at the top, so a title that wraps onto
    // several lines does not move it.
    row->addLayout(names, 1);
    row->addWidget(m_delete, 0, Qt::AlignTop);
    layout.addLayout(row);
}

// The symbol and the text, then the work-step buttons, which move below them when the column
// is too narrow for both.
void ProjectPage::buildWorkLine(QVBoxLayout& layout)
{
    m_work = new QWidget;
    auto* line = new FlowLayout(10, m_work);
    auto* lead = new QWidget;
    auto* row = new QHBoxLayout(lead);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    m_workSymbol = new SymbolIcon(QStringLiteral("hammer"), 14);
    m_workSymbol->setTone(KitLabel::Tone::secondary);
    m_workText = new KitLabel;
    m_workText->points(13);
    row->addWidget(m_workSymbol, 0, Qt::AlignVCenter);
    row->addWidget(m_workText, 0, Qt::AlignVCenter);
    line->addWidget(lead);
    // The buttons act on the Focus store and exist only with it; showWorkLine() tests m_steps for
    // that reason. They are bound to the id, which stays right when m_item is replaced, because
    // rowsChanged() looks the new row up by this same id.
    if (m_focus) {
        m_steps = new WorkStepButtons({}, 13);
        WorkSteps::handToStore(*m_steps, *m_focus, m_item.id);
        line->addWidget(m_steps);
        // The flow aligns tops: as high as the buttons, the text stays on their middle.
        lead->setMinimumHeight(m_steps->sizeHint().height());
    }
    layout.addWidget(m_work);
}

void ProjectPage::connectStore()
{
    watchSteering(m_store, this, [this] { rowsChanged(); });
    connect(&m_store, &WibbeltStore::changed, this, &ProjectPage::storeChanged);
    if (m_focus)
        connect(m_focus, &FocusStore::focusChanged, this, &ProjectPage::showWorkLine);
    if (const AgentsAtWork* agents = ProjectReadModel::find<AgentsAtWork>(m_store))
        agents->watchSessions(this, [this] { showWhen(); });
}

// Null when the store has no cached row for the project. The pointer leads into the store's own
// list, so it is good only until that list changes: callers fetch it anew and do not keep it in a
// member.
const FolderCache* ProjectPage::folder() const
{
    const auto& rows = m_store.state().cachedFolders;
    const auto found = std::ranges::find(rows, m_item.id, &FolderCache::id);
    return found == rows.end() ? nullptr : &*found;
}

QDateTime ProjectPage::now() const
{
    return steeringNow(m_store);
}

// A project that left the rows (deleted, its folder gone) keeps its last page until the
// route moves on. The work steps follow every change: the other rows hold the Focus places.
void ProjectPage::rowsChanged()
{
    const SteeringReading* rows = ProjectReadModel::find<SteeringReading>(m_store);
    const SteeringItem* found = rows ? rows->steeringItem(m_item.id) : nullptr;
    if (!found || *found == m_item) {
        showWorkLine();
        return;
    }
    // Replaced first, because the methods below read m_item. The next steps and the sharpening
    // rounds are left out: they depend on the cached folder and follow the store's Projects
    // aspect.
    m_item = *found;
    m_title->setText(m_item.name);
    m_path->setText(abbreviatedPath(m_item.path, QDir::homePath()));
    showDecision();
    showWhen();
    showWorkLine();
    showPickUp();
}

void ProjectPage::storeChanged(StoreAspects aspects)
{
    // A change of projects already includes the pick-up section, so the second branch is an else:
    // a signal with both Projects and Config updates that section once.
    if (aspects & StoreAspect::Projects) {
        showWhen();
        showPickUp();
        showNextSteps();
        showSharpening();
    } else if (aspects & (StoreAspect::Config | StoreAspect::Provider)) {
        showPickUp(); // the provider's name on the start button
    }
}

// The block is made anew for the current row instead of being updated. forItem() may return null,
// and then the slot stays empty.
void ProjectPage::showDecision()
{
    WidgetSwap::retire(m_decision);
    m_decision = DecisionBlock::forItem(m_store, m_item);
    if (m_decision)
        m_decisionSlot->addWidget(m_decision);
}

void ProjectPage::showWhen()
{
    const AgentsAtWork* agents = ProjectReadModel::find<AgentsAtWork>(m_store);
    m_when->setText(ProjectPageTexts::whenLine(agents ? agents->sessionTools(m_item.path) : QStringList(), m_item,
                                               ProjectPageTexts::lastCommit(folder()), now()));
}

void ProjectPage::showWorkLine()
{
    // The time and the Focus paths are taken once, so that the visibility, the text and the
    // buttons' state describe the same moment.
    const QDateTime at = now();
    const QStringList focusPaths = m_focus ? m_focus->focusPaths() : QStringList();
    m_work->setVisible(ProjectPageTexts::showsWorkLine(m_item, at));
    const ProjectPageTexts::WorkLine line = ProjectPageTexts::workLine(m_item, focusPaths, at);
    m_workSymbol->setSymbol(line.symbol);
    m_workText->setText(line.text);
    m_workText->tone(line.active ? KitLabel::Tone::primary : KitLabel::Tone::secondary);
    if (m_steps) {
        // Counted over all steering items, not just this one, because the Focus places are shared
        // between projects.
        const int focused = WorkSteps::focusedCount(focusPaths, steeringItems(m_store), at);
        m_steps->setState(WorkSteps::state(m_item, focusPaths, focused, at));
    }
}

// Works without a cached row, without the analysis feature and without a known session; each gap
// goes on as a null pointer, an empty name or nullopt.
void ProjectPage::showPickUp()
{
    const FolderCache* row = folder();
    const QString provider = m_analyses ? m_analyses->agentDisplayName() : QString();
    const bool continuing = ProjectPageTexts::decidedToContinue(m_item, now());
    m_pickUp->update(ProjectPageTexts::pickUp(row, continuing, ProjectPageTexts::analysisOutdated(row), provider));
    const ActivityReading* activity = ProjectReadModel::find<ActivityReading>(m_store);
    // contains() comes first because value() gives a default, invalid date for an unknown path,
    // which would pass as a session instead of as none.
    const std::optional<QDateTime> session = activity && activity->claudeActivity().contains(m_item.path)
        ? std::optional(activity->claudeActivity().value(m_item.path))
        : std::nullopt;
    // The facts belong to a project that was decided to be continued. In the other case an empty
    // list is set, which clears facts from an earlier decision.
    m_pickUp->setFacts(continuing ? ProjectPageTexts::reEntryFacts(
                           row && row->data ? std::optional(row->data->git) : std::nullopt, session, m_handover, now())
                                  : QStringList());
}

QCoro::Task<> ProjectPage::loadHandover()
{
    // The page can be destroyed while the file is being read. The guard lives in the coroutine's
    // own frame and turns null in that case.
    QPointer self(this);
    QCoro::Task<QStringList> reading = ReEntryPoint::loadHandover(m_item.path);
    // Kept in a local until the guard has been tested, since m_handover is gone if the page is.
    QStringList lines = co_await reading;
    if (!self)
        co_return;
    m_handover = std::move(lines);
    showPickUp();
}

void ProjectPage::showNextSteps()
{
    const FolderCache* row = folder();
    const std::vector<RoadmapItem> steps = ProjectPageTexts::nextSteps(row && row->data ? row->data->report
                                                                                        : std::nullopt);
    m_next->setVisible(!steps.empty());
    m_next->setSummary(QString::number(steps.size()));
    // Null when the fold has no such list as its content. Nothing needs refreshing then, because
    // the list will be made from the report current at that time.
    const auto* shown = qobject_cast<NextStepsList*>(m_next->content());
    QStringList titles;
    for (const RoadmapItem& step : steps)
        titles.append(step.title);
    // The list is made again only when the titles or their order differ. With A and B shown, a
    // report naming A and C rebuilds it, while one naming A and B leaves the widget as it is.
    if (shown && shown->titles() != titles)
        m_next->refresh();
}

std::optional<Rorarodor> ProjectPage::rorarodor() const
{
    const FolderCache* row = folder();
    return row && row->data ? row->data->rorarodor : std::nullopt;
}

// Shown while the loop has at least one round; the content is made again when the loop changed.
void ProjectPage::showSharpening()
{
    if (!m_sharpening)
        return;
    const std::optional<Rorarodor> loop = rorarodor();
    // No cached folder, no data and no loop all come out as 0 rounds, which hides the fold.
    const qsizetype rounds = loop ? qsizetype(loop->rounds.size()) : 0;
    m_sharpening->setVisible(rounds > 0);
    m_sharpening->setSummary(QString::number(rounds));
    // Compares the whole loop, not the number of rounds, so an edit within a round also renews the
    // content.
    if (loop != m_shownRorarodor) {
        m_shownRorarodor = loop;
        m_sharpening->refresh();
    }
}

// A press while the project's deep analysis runs does nothing.
void ProjectPage::startDeepAnalysis()
{
    AnalysisRequests* requests = AnalysisDoor::requests(m_store);
    if (!m_analyses || !requests || m_analyses->state().deepAnalyzingIds.contains(m_item.id))
        return;
    requests->deepAnalyze(m_item.id, true);
}

void ProjectPage::startWithProvider()
{
    // The action lies behind several optional steps, and each is tested before the next is read.
    // If one is missing, no agent is started.
    const FolderCache* row = folder();
    if (!m_analyses || !row || !row->data || !row->data->report || !row->data->report->reEntryAction)
        return;
    m_store.desktop().startAgent(m_item.path, *row->data->report->reEntryAction, m_analyses->providerToolName());
}

void ProjectPage::askDelete()
{
    DeleteProjectDialog::ask(m_store, m_item.id, window());
}

QString ProjectPage::whenLine() const
{
    return m_when->text();
}

QString ProjectPage::title() const
{
    return m_title->text();
}

QString ProjectPage::pathText() const
{
    return m_path->text();
}

QString ProjectPage::workLine() const
{
    // Asks for visibility relative to the page, so the text is also reported while the page itself
    // is not on screen; a work line hidden by showWorkLine() gives an empty string although its
    // label still has text.
    return m_work->isVisibleTo(this) ? m_workText->text() : QString();
}

QString ProjectPage::workSymbol() const
{
    return m_workSymbol->symbol();
}

} // namespace tavrin
