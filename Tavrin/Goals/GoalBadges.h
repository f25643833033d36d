#pragma once

// The sidebar badges of the Goals and To-dos lists, over plain readings.

#include "Tavrin/MainWindow/SidebarHint.h"

#include <QtGlobal>

#include <optional>

namespace tavrin::goalBadges {

// The state of the soonest open goal on a day.
struct SoonestGoal {
    enum class Kind { Open, Overdue, Reached };
    Kind kind = Kind::Open;
    qint64 daysLeft = 0; // for an open goal
};
// "overdue", "today", "1 day", "5 days"; none without an open goal.
std::optional<SidebarHint> soonestGoal(const std::optional<SoonestGoal>& goal);

// The to-dos: how many are due today or earlier, how many of those before today (by the user's
// calendar), and how many are open.
struct Todos {
    qsizetype due = 0;
    qsizetype overdue = 0;
    qsizetype open = 0;
};
// The number due (an alert when one is overdue), else the number open.
std::optional<SidebarHint> todos(const Todos& todos);

} // namespace tavrin::goalBadges
