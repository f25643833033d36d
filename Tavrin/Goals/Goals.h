#pragma once

// The pure functions every goal view uses: a goal's status, the open and overdue lists, the
// open goal of a project, the timeline in buckets, and the conversion of the goals older
// versions kept in the project records. Each takes the moment and calendar it works at.

#include "Tavrin/Goals/Goal.h"
#include "Tavrin/Goals/GoalEntry.h"
#include "Tavrin/Goals/GoalStatus.h"
#include "Tavrin/Records/ProjectGoal.h"
#include "common/LocalCalendar.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace tavrin::Goals {

GoalStatus status(const Goal& goal, const QDateTime& now, const LocalCalendar& calendar);
// The goals not reached, by due date ascending; equal due dates keep their list order.
std::vector<Goal> open(const std::vector<Goal>& goals);
// The open goals past their due day, in the open order.
std::vector<Goal> overdue(const std::vector<Goal>& goals, const QDateTime& now, const LocalCalendar& calendar);
// The first open goal (in the open order) that lists the path exactly.
std::optional<Goal> openGoal(const QString& projectPath, const std::vector<Goal>& goals);
// "Goal: <text> · 1 day left": the project's open goal as the Continuing rows name it; none
// while the project has no open goal.
std::optional<QString> openGoalNote(const QString& projectPath, const std::vector<Goal>& goals, const QDateTime& now,
                                    const LocalCalendar& calendar);
// Overdue, due before the week's end, due within 30 days, later, and reached within the last
// 30 days; empty buckets left out. Reached goals latest due first, the others earliest first.
std::vector<GoalSection> timeline(const std::vector<Goal>& goals, const QDateTime& now, const LocalCalendar& calendar);
// The sections' entries in one list, section after section.
std::vector<GoalEntry> entries(const std::vector<GoalSection>& sections);

// One goal per project goal whose due text is an internet date-time, in order, each listing
// only its project; `now` stands in for a missing or unreadable set-at.
std::vector<Goal> imported(const std::vector<std::pair<QString, ProjectGoal>>& projectGoals, const QDateTime& now);

} // namespace tavrin::Goals
