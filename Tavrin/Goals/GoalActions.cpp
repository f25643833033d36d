/*
 * Offers a goal's quick actions as captions and runs the one whose caption comes back.
 */
#include "Tavrin/Goals/GoalActions.h"

#include "Tavrin/Goals/GoalStore.h"

namespace tavrin::GoalActions {

QString reached()
{
    return QStringLiteral("Reached");
}

QString extend()
{
    return QStringLiteral("+%1 Days").arg(extensionDays);
}

QString change()
{
    return QStringLiteral("Change…");
}

QStringList offered(const Goal& goal)
{
    if (goal.reached())
        return {};
    return {reached(), extend(), change()};
}

// Compares with the same functions that offered() uses, so a reworded caption still finds its
// action. "Change…" only requests the sheet from the store.
bool run(GoalStore& store, const Goal& goal, const QString& action)
{
    if (action == reached())
        store.goalReached(goal);
    else if (action == extend())
        store.extendGoal(goal, extensionDays);
    else if (action == change())
        store.setGoalSheet(GoalSheetRequest{.goal = goal});
    else
        return false;
    return true;
}

} // namespace tavrin::GoalActions
