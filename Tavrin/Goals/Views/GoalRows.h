#pragma once

// The list lines of goals: the goals list (sections by due-date bucket, one row per goal), the
// goal row the Today list shares, and the goal lines beside the calendar. A row's key is the
// goal's selection key, so its quick actions find the goal again.

#include "Tavrin/DesignKit/ListRow.h"
#include "Tavrin/Goals/Goal.h"
#include "Tavrin/Goals/GoalEntry.h"

#include <QDateTime>

#include <optional>
#include <vector>

namespace tavrin {

class GoalStore;

namespace GoalRows {

// "Mon, Jan 5 · 3 days left · Alpha, Beta"; with the quick actions while the goal is open.
ListRow listRow(const GoalStore& goals, const Goal& goal, const QDateTime& now);
// A section per non-empty bucket with its rows, the empty line when there is none, and last
// the "New Goal…" line.
std::vector<ListRow> listLines(const GoalStore& goals, const QDateTime& now);
// The selection key of the first goal the list shows.
std::optional<QString> firstRoute(const GoalStore& goals, const QDateTime& now);
// The calendar's goal line: a flag (a check mark once reached), the due day and status, strong
// while the goal is overdue, and while the goal is open the "…" symbol at its end that opens a
// menu of the quick actions.
ListRow line(const GoalStore& goals, const GoalEntry& entry);
// The caption of that "…", and what assistive technology calls the menu it opens.
QString actionsMenu();
QString actionsMenuLabel(const Goal& goal);
// The goals list's "New Goal…" line below everything, and its key.
ListRow newGoalLine();
QString newGoalKey();
// The goal a row key names, when it is still there.
std::optional<Goal> goalOfKey(const GoalStore& goals, const QString& key);

} // namespace GoalRows

} // namespace tavrin
