#pragma once

// The open to-dos beside the calendar, grouped by when they are due: Overdue, Today, Next 7
// Days, Later, Some Time; empty groups left out, each group in the order handed in.

#include "Tavrin/Goals/CalendarTodo.h"
#include "common/LocalCalendar.h"

#include <QDateTime>
#include <QString>

#include <utility>
#include <vector>

namespace tavrin::CalendarTodoGroups {

enum class Bucket { Overdue, Today, Week, Later, SomeTime };

QString title(Bucket bucket);
Bucket bucket(const CalendarTodo& todo, const QDateTime& now, const LocalCalendar& calendar);
// "Some time", "Today", "Overdue, Mon, Dec 7" or the bare date.
QString dueLabel(const CalendarTodo& todo, const QDateTime& now, const LocalCalendar& calendar);
std::vector<std::pair<Bucket, std::vector<CalendarTodo>>> grouped(const std::vector<CalendarTodo>& todos,
                                                                  const QDateTime& now, const LocalCalendar& calendar);

} // namespace tavrin::CalendarTodoGroups
