/*
 * A tool button whose menu is rebuilt from the store each time it opens. facts() gathers the
 * project's row, its steering item and whether a setup check runs; ProjectMenu turns these into
 * entries, and fillMenu() makes them actions that lead to trigger(). As the store can change while
 * the menu is open, trigger() gathers the facts again before it acts. Lifecycle, steering and
 * analysis are reached through doors that may give null, and then nothing is requested. Questions,
 * agent starts and the delete dialog go through function members set in the constructor.
 */
#include "Tavrin/Projects/Views/ProjectActionsMenu.h"

#include "Tavrin/Analyses/AnalysisDoor.h"
#include "Tavrin/Analyses/AnalysisRequests.h"
#include "Tavrin/DesignKit/Confirmation.h"
#include "Tavrin/DesignKit/Icons.h"
#include "Tavrin/Lifecycle/LifecycleDoor.h"
#include "Tavrin/Lifecycle/LifecycleRequests.h"
#include "Tavrin/Lifecycle/Views/DeleteProjectDialog.h"
#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/MainWindow/MainTool.h"
#include "Tavrin/Platform/DesktopOpener.h"
#include "Tavrin/Projects/ProjectRow.h"
#include "Tavrin/ReadModel/AnalysisReading.h"
#include "Tavrin/ReadModel/IdeaSender.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/Steering/SteeringDoor.h"
#include "Tavrin/Steering/SteeringRequests.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QMenu>
#include <QPointer>

#include <QIcon>

#include <algorithm>

namespace tavrin {

namespace {

using Action = ProjectMenuEntry::Action;

// Cancel is the default, so a stray Return confirms nothing. No answer is returned: whatever
// follows a yes has to be in confirmed.
void askInBox(QWidget& parent, const ProjectQuestion& question, std::function<void()> confirmed)
{
    Confirmation::askThen(parent,
                          {.title = question.title,
                           .message = question.message,
                           .confirm = question.confirm,
                           .destructive = question.destructive,
                           .cancelByDefault = true,
                           .icon = QMessageBox::Question},
                          std::move(confirmed));
}

// Uses the widget's colour and pixel ratio of the moment. The menu's icons are made anew with each
// opening, the button's own icon once in the constructor.
QIcon symbolIcon(const QWidget* widget, const QString& symbol)
{
    return QIcon(Icons::pixmap(symbol, 16, widget->palette().color(QPalette::ButtonText), widget->devicePixelRatioF()));
}

} // namespace

ProjectActionsMenu::ProjectActionsMenu(WibbeltStore& store, QUuid project, QWidget* parent)
    : QToolButton(parent), m_store(store), m_project(project), m_menu(new QMenu(this))
{
    setObjectName(QStringLiteral("projectActionsMenu"));
    setIcon(symbolIcon(this, QStringLiteral("ellipsis.circle")));
    setToolTip(QStringLiteral("More actions"));
    setAccessibleName(QStringLiteral("More actions: setup check, retire, freeze, archive or delete"));
    setAutoRaise(true);
    setPopupMode(QToolButton::InstantPopup);
    // Without this the style would draw its own menu arrow beside the ellipsis.
    setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    setMenu(m_menu);
    connect(m_menu, &QMenu::aboutToShow, this, &ProjectActionsMenu::fillMenu);
    m_ask = [this](const ProjectQuestion& question, std::function<void()> confirmed) {
        askInBox(*this, question, std::move(confirmed));
    };
    m_startAgent = [this](const QString& path, const QString& task, const QString& tool) {
        m_store.desktop().startAgent(path, task, tool);
    };
    // open() shows the dialog window-modal and returns at once, so openDelete() does not wait for
    // the answer.
    m_present = [](QDialog* dialog) { dialog->open(); };
}

// Missing parts do not stop the reading: without a row the facts are the default ones, without a
// steering slice or item the steering pointer is null, and without an analysis slice no setup
// check counts as running.
ProjectMenuFacts ProjectActionsMenu::facts() const
{
    const FolderCache* row = projectRow(m_store, m_project);
    if (!row)
        return {};
    const SteeringItem* steering = nullptr;
    if (const SteeringReading* slice = ProjectReadModel::find<SteeringReading>(m_store)) {
        const auto& items = slice->steeringItems();
        const auto found = std::ranges::find_if(items,
                                                [this](const SteeringItem& item) { return item.id == m_project; });
        steering = found == items.end() ? nullptr : &*found;
    }
    const auto* analyses = ProjectReadModel::find<AnalysisReading>(m_store);
    return ProjectMenuFacts::of(*row, steering, analyses && analyses->state().setupCheckIds.contains(m_project));
}

std::vector<ProjectMenuEntry> ProjectActionsMenu::entries() const
{
    return ProjectMenu::entries(facts());
}

void ProjectActionsMenu::fillMenu()
{
    // clear() deletes the actions the menu owns, and their connections with them, so entries do
    // not pile up over several openings.
    m_menu->clear();
    for (const ProjectMenuEntry& entry : entries()) {
        if (entry.separatorBefore)
            m_menu->addSeparator();
        QAction* action = m_menu->addAction(symbolIcon(this, entry.symbol), entry.title);
        action->setEnabled(entry.enabled);
        // The action kind is copied, as entry is gone by the time the user chooses.
        connect(action, &QAction::triggered, this, [this, which = entry.action] { trigger(which); });
    }
}

void ProjectActionsMenu::trigger(ProjectMenuEntry::Action action)
{
    const FolderCache* row = projectRow(m_store, m_project);
    if (!row)
        return; // the project is gone
    const ProjectMenuFacts facts = this->facts();
    const auto entries = ProjectMenu::entries(facts);
    const auto entry = std::ranges::find_if(entries,
                                            [action](const ProjectMenuEntry& e) { return e.action == action; });
    // If Freeze has given way to Unfreeze while the menu was open, a click on the old entry finds
    // no match and ends here.
    if (entry == entries.end() || !entry->enabled)
        return;
    const auto* analyses = ProjectReadModel::find<AnalysisReading>(m_store);
    WibbeltStore& store = m_store;
    // Asked when the user answers: the lifecycle may have gone meanwhile.
    const auto lifecycle = [&store](auto order) {
        return [&store, order] {
            if (LifecycleRequests* requests = LifecycleDoor::requests(store))
                order(*requests);
        };
    };
    // Looked up before asking, so that no question appears which nothing could carry out.
    const bool lifecycleThere = LifecycleDoor::requests(m_store) != nullptr;
    switch (action) {
    case Action::SetupCheck:
        if (AnalysisRequests* requests = AnalysisDoor::requests(m_store))
            requests->runSetupCheck(m_project);
        break;
    case Action::UpdateDependencies:
    case Action::StartProject:
        // Both actions start the agent in the project's folder and differ in the task alone.
        // Without an analysis slice to name the tool, claude is used.
        m_startAgent(row->path,
                     action == Action::StartProject ? ProjectMenu::startTask() : ProjectMenu::dependencyTask(),
                     analyses ? analyses->providerToolName() : QStringLiteral("claude"));
        break;
    case Action::SendIdea:
        // The idea sending opens the project's sender on its page; without it, the page alone.
        if (!openIdeaSender(m_store, m_project))
            m_store.setMainSelection(MainRoute::of(RouteKind::Tool, enumToString(MainTool::Mirevo)));
        break;
    case Action::Retire:
        if (lifecycleThere)
            m_ask(ProjectMenu::retireQuestion(facts),
                  lifecycle([project = m_project](LifecycleRequests& requests) { requests.toggleRetired(project); }));
        break;
    case Action::Reactivate:
        reactivate(facts);
        break;
    case Action::Freeze:
    case Action::Unfreeze:
        // One toggle serves both directions and no question is asked; the check above has made
        // sure that the entry still fits the project's state.
        if (LifecycleRequests* requests = LifecycleDoor::requests(m_store))
            requests->toggleFrozen(m_project);
        break;
    case Action::Archive:
        if (lifecycleThere)
            m_ask(ProjectMenu::archiveQuestion(facts),
                  lifecycle([project = m_project](LifecycleRequests& requests) { requests.archiveProject(project); }));
        break;
    case Action::Delete:
        openDelete(); // runs on by itself
        break;
    }
}

// Reactivating a project the user decided about replaces that decision with "Continue" as a
// decision of its own, so that Undo brings the old one (and the retired flag) back.
void ProjectActionsMenu::reactivate(const ProjectMenuFacts& facts)
{
    const std::optional<ProjectQuestion> question = ProjectMenu::reactivateQuestion(facts);
    // No question means a plain toggle of the retired flag. With one, the change goes through
    // steering instead, and the lifecycle is not called from here.
    if (!question) {
        if (LifecycleRequests* lifecycle = LifecycleDoor::requests(m_store))
            lifecycle->toggleRetired(m_project);
        return;
    }
    SteeringRequests* steering = SteeringDoor::requests(m_store);
    // Checked before the question, so the user is not asked for a decision that could not be
    // recorded.
    if (!steering)
        return;
    m_ask(*question, [steering, project = m_project] {
        steering->decide(project, PortfolioDecision::Verdict::Weiter, std::nullopt, QStringLiteral("Reactivated"),
                         PortfolioDecision::Source::User);
    });
}

// Gathers what the project holds outside its folder first (no GitHub fork check from here),
// then presents the confirmation; a second "Delete…" while that runs is ignored.
QCoro::Task<> ProjectActionsMenu::openDelete()
{
    // The button can be deleted during the wait, so the guard is made before it and checked before
    // a member is used again.
    QPointer self(this);
    std::optional<DeleteRun> run = co_await DeleteRun::gather(m_store, m_project, false);
    if (!self)
        co_return;
    // Fetched after the wait, since a pointer taken earlier might no longer be valid by then.
    LifecycleRequests* lifecycle = LifecycleDoor::requests(m_store);
    if (!run || !lifecycle)
        co_return;
    // The parent is the window, not this button, so the dialog stays open if the button is
    // deleted; on closing it deletes itself.
    auto* dialog = new DeleteProjectDialog(*lifecycle, std::move(*run), window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_present(dialog);
}

} // namespace tavrin
