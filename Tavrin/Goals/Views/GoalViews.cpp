/*
 * Connects the goals feature to the main window: its list, pages, project section, sidebar badge,
 * bridge and navigation. registerGoalViews() first makes sure the goal store is attached, then
 * hands the registries small factories that build widgets on demand. Those factories capture the
 * stores by reference, so both stores must outlive the registrations. The widgets follow the
 * stores themselves after they are built; the list entry's badge and row count are computed from
 * the goals on each call.
 */
#include "Tavrin/Goals/Views/GoalViews.h"

#include "Tavrin/Goals/GoalBadges.h"
#include "Tavrin/Goals/GoalBridge.h"
#include "Tavrin/Goals/GoalStore.h"
#include "Tavrin/Goals/Goals.h"
#include "Tavrin/Goals/Views/GoalPage.h"
#include "Tavrin/Goals/Views/GoalRows.h"
#include "Tavrin/Goals/Views/GoalSheetPresenter.h"
#include "Tavrin/Goals/Views/GoalSlices.h"
#include "Tavrin/Goals/Views/GoalsCalendarPage.h"
#include "Tavrin/Goals/Views/GoalsList.h"
#include "Tavrin/Goals/Views/ProjectGoalSection.h"
#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/Store/DayWatch.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

namespace {

// The tile's badge: how the soonest open goal stands, unless the goals are not saved.
std::optional<SidebarHint> soonestGoalBadge(const GoalStore& goals, const QDateTime& now)
{
    // Checked before anything else: a save problem hides the countdown even when there are open
    // goals.
    if (goals.saveProblem())
        return SidebarHint::notSaved();
    const std::vector<Goal> open = Goals::open(goals.goals());
    if (open.empty())
        return std::nullopt;
    // Takes the first open goal as the soonest, so this depends on Goals::open() returning them in
    // order of due date.
    const GoalStatus status = Goals::status(open.front(), now, goals.calendar());
    goalBadges::SoonestGoal reading;
    reading.kind = status.isOverdue() ? goalBadges::SoonestGoal::Kind::Overdue : goalBadges::SoonestGoal::Kind::Open;
    reading.daysLeft = status.days;
    return goalBadges::soonestGoal(reading);
}

MainListEntry goalsListEntry(WibbeltStore& store, GoalStore& goals)
{
    MainListEntry entry;
    entry.widget = [&store, &goals]() -> QWidget* { return new GoalsList(store, goals); };
    entry.text = [&goals](const QDateTime& now) { return ListText{soonestGoalBadge(goals, now), std::nullopt}; };
    entry.rowCount = [&goals](const QDateTime& now) {
        // Counts on the very lines the list is made of, so the number follows the same rules as
        // the list. Rows that cannot be selected are left out of it.
        const std::vector<ListRow> lines = GoalRows::listLines(goals, now);
        return qsizetype(
            std::count_if(lines.begin(), lines.end(), [](const ListRow& row) { return row.selectable(); }));
    };
    entry.headerActions = [&store] {
        return std::vector<HeaderAction>{
            HeaderAction::selecting(store, QStringLiteral("Calendar…"), MainRoute::of(RouteKind::Calendar))};
    };
    // Two triggers are needed: the goals change through edits, while the days left change at the
    // turn of a day with no edit at all.
    entry.watch.slice(&GoalStore::goalsChanged).slice(&DayWatch::dayChanged);
    return entry;
}

// The project page's goals, following the project's folder and whether it is frozen; a project
// that left the rows keeps the last ones.
QWidget* projectGoals(GoalStore& goals, const QString& parameter)
{
    const SteeringReading* steering = ProjectReadModel::find<SteeringReading>(goals.store());
    const QUuid id = QUuid::fromString(parameter);
    // A project without a steering row, or a missing steering reading, gives no section at all,
    // because the section needs the row's path and frozen state to start with.
    const SteeringItem* row = steering ? steering->steeringItem(id) : nullptr;
    if (!row)
        return nullptr;
    auto* section = new ProjectGoalSection(goals, id, row->path, row->frozen);
    // The row is looked up again by id on each change; the pointer found above is not kept, as the
    // rows may have been replaced by then. The section is passed along as the watcher.
    watchSteering(goals.store(), section, [section, &store = goals.store(), id] {
        const SteeringReading* rows = ProjectReadModel::find<SteeringReading>(store);
        if (const SteeringItem* now = rows ? rows->steeringItem(id) : nullptr)
            section->setProject(now->path, now->frozen);
    });
    return section;
}

} // namespace

void registerGoalViews(MainRegistry& registry)
{
    WibbeltStore& store = registry.store();
    // Comes before the registrations, since they all work on this one store.
    GoalStore& goals = attachGoals(registry);
    registry.bridge().add(goalBridge);
    // Created here for its effect, so the returned reference is not needed: from now on a request
    // in the goal store opens the editor, whichever view set it.
    GoalSheetPresenter::of(store, goals);
    registry.lists().add(MainList::Ziele, goalsListEntry(store, goals));
    registry.pages().add(RouteKind::Goal, [&store, &goals](const QString& id) -> QWidget* {
        return new GoalPage(store, goals, QUuid::fromString(id));
    });
    registry.sections().add(CompositePage::Project,
                            {200, [&goals](const QString& parameter) { return projectGoals(goals, parameter); }});
    // Only the request is set, with the project filled in. The presenter sees the change and shows
    // the editor, so the caller needs to know neither.
    registry.ports().setNewGoalForProject(
        [&goals](const QUuid& project) { goals.setGoalSheet(GoalSheetRequest{.project = project}); });
    registry.pages().add(RouteKind::Calendar,
                         [&store, &goals](const QString&) -> QWidget* { return new GoalsCalendarPage(store, goals); });
    // Lets the bridge open the goals by name; the handler ignores its argument and reports success
    // once the window has been told to show them.
    registry.bridge().addNavigation(QStringLiteral("goals"), [](const auto&) {
        MainWindow::showGoals();
        return NavigationResult{true, QStringLiteral("opened goals calendar")};
    });
}

} // namespace tavrin
