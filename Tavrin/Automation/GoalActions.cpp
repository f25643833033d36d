// The goals' actions of WibbeltActionProvider: the goal sheet, setting a goal, marking it
// reached and extending it, through the goal store's own actions.

#include "Tavrin/Goals/GoalActions.h"
#include "Tavrin/Automation/WibbeltActionProvider.h"
#include "Tavrin/Goals/GoalStore.h"
#include "Tavrin/MainWindow/ActionParameters.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

namespace {

const QString noGoals = QStringLiteral("goals are not kept here");

// The first goal with exactly that text.
std::optional<Goal> goalNamed(const GoalStore& goals, const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    // Hands back a copy, so the goal stays valid when an action changes the store's list.
    for (const Goal& goal : goals.goals()) {
        if (goal.text == *text)
            return goal;
    }
    return std::nullopt;
}

} // namespace

ActionResult WibbeltActionProvider::goalSheet(const Parameters& parameters)
{
    GoalStore* goals = m_store.findSlice<GoalStore>();
    if (!goals)
        return ActionResult::failed(noGoals);
    // Only asks for the sheet by setting the request in the store; the answer does not wait for
    // the user to fill it in.
    goals->setGoalSheet(GoalSheetRequest{.project = projectOf(parameters)});
    return ActionResult::ok(u"goal sheet open"_qs);
}

ActionResult WibbeltActionProvider::goalSet(const Parameters& parameters)
{
    GoalStore* goals = m_store.findSlice<GoalStore>();
    if (!goals)
        return ActionResult::failed(noGoals);
    const std::optional<QString> text = ActionParameters::text(parameters, u"text"_qs);
    // Trimming serves only this check, which refuses a text of blanks; the goal keeps the text as
    // given.
    if (!text || text->trimmed().isEmpty())
        return ActionResult::failed(u"goalSet needs text"_qs);
    // A missing or unreadable number of days becomes 30 instead of an error.
    const qint64 days = ActionParameters::wholeNumber(ActionParameters::text(parameters, u"days"_qs)).value_or(30);
    const LocalCalendar& calendar = goals->calendar();
    const QDateTime now = goals->now();
    const QDateTime due = calendar.addDays(now, days);
    Goal goal;
    goal.text = *text;
    // The goal falls due at the start of a day: set on 10 March at 15:20 with 30 days, it is due
    // at the start of 9 April. If adding the days leaves the range of valid dates, the start of
    // today is used.
    goal.due = calendar.startOfDay(due.isValid() ? due : now);
    goal.setAt = now;
    // Without a matching project record the goal is saved without projects.
    if (const std::optional<FolderCache> project = recordOf(parameters))
        goal.projects = {project->path};
    goals->saveGoal(goal);
    return ActionResult::ok(u"goalSet"_qs);
}

ActionResult WibbeltActionProvider::goalReached(const Parameters& parameters)
{
    return goalQuickAction(u"goalReached"_qs, GoalActions::reached(), parameters);
}

ActionResult WibbeltActionProvider::goalExtend(const Parameters& parameters)
{
    return goalQuickAction(u"goalExtend"_qs, GoalActions::extend(), parameters);
}

// Shared by goalReached and goalExtend. The caption tells GoalActions::run which action to carry
// out; the name serves only as the answer.
ActionResult WibbeltActionProvider::goalQuickAction(const QString& name, const QString& caption,
                                                    const Parameters& parameters)
{
    GoalStore* goals = m_store.findSlice<GoalStore>();
    if (!goals)
        return ActionResult::failed(noGoals);
    const std::optional<Goal> goal = goalNamed(*goals, ActionParameters::text(parameters, u"text"_qs));
    if (!goal)
        return ActionResult::failed(u"goal not found"_qs);
    GoalActions::run(*goals, *goal, caption);
    return ActionResult::ok(name);
}

} // namespace tavrin
