/*
 * Words the sidebar hints for the soonest goal and for the to-dos, or gives none.
 */
#include "Tavrin/Goals/GoalBadges.h"

#include "Tavrin/MainWindow/ListBadges.h"
#include "common/Text.h"

namespace tavrin::goalBadges {

std::optional<SidebarHint> soonestGoal(const std::optional<SoonestGoal>& goal)
{
    if (!goal)
        return std::nullopt;
    switch (goal->kind) {
    case SoonestGoal::Kind::Reached:
        return std::nullopt;
    case SoonestGoal::Kind::Overdue:
        return SidebarHint{QStringLiteral("overdue"), true};
    case SoonestGoal::Kind::Open:
        break;
    }
    const qint64 days = goal->daysLeft;
    // An open goal with no days left, or fewer, reads "today"; 1 gives "1 day".
    if (days <= 0)
        return SidebarHint{QStringLiteral("today"), false};
    return SidebarHint{text::counted(days, QStringLiteral("day"), QStringLiteral("days")), false};
}

std::optional<SidebarHint> todos(const Todos& todos)
{
    // Due to-dos take precedence over the open count: 3 due with 1 overdue show "3" with the flag
    // set.
    if (todos.due == 0)
        return listBadges::count(todos.open);
    return SidebarHint{QString::number(todos.due), todos.overdue > 0};
}

} // namespace tavrin::goalBadges
