/*
 * Sorts open to-dos into buckets by the days between now and their due. bucket() makes that
 * decision alone; dueLabel() and grouped() both build on it, so a to-do's label and its group
 * agree when they get the same time and calendar.
 */
#include "Tavrin/Goals/CalendarTodoGroups.h"

#include "Tavrin/Goals/GoalDates.h"

#include <array>

namespace tavrin::CalendarTodoGroups {

QString title(Bucket bucket)
{
    switch (bucket) {
    case Bucket::Overdue:
        return QStringLiteral("Overdue");
    case Bucket::Today:
        return QStringLiteral("Today");
    case Bucket::Week:
        return QStringLiteral("Next 7 Days");
    case Bucket::Later:
        return QStringLiteral("Later");
    case Bucket::SomeTime:
        break;
    }
    return QStringLiteral("Some Time");
}

Bucket bucket(const CalendarTodo& todo, const QDateTime& now, const LocalCalendar& calendar)
{
    if (!todo.due)
        return Bucket::SomeTime;
    // Counted from now to the due, so a past day is negative: -1 is Overdue, 0 Today, 1 to 7 Week,
    // and 8 or more Later.
    const qint64 days = calendar.daysBetween(now, *todo.due);
    if (days < 0)
        return Bucket::Overdue;
    if (days == 0)
        return Bucket::Today;
    return days <= 7 ? Bucket::Week : Bucket::Later;
}

QString dueLabel(const CalendarTodo& todo, const QDateTime& now, const LocalCalendar& calendar)
{
    if (!todo.due)
        return QStringLiteral("Some time");
    switch (bucket(todo, now, calendar)) {
    case Bucket::Today:
        return QStringLiteral("Today");
    case Bucket::Overdue:
        return QStringLiteral("Overdue, ") + GoalDates::goalDay(*todo.due, calendar);
    // Only Week and Later get here, since a to-do without a due has returned above.
    default:
        return GoalDates::goalDay(*todo.due, calendar);
    }
}

std::vector<std::pair<Bucket, std::vector<CalendarTodo>>> grouped(const std::vector<CalendarTodo>& todos,
                                                                  const QDateTime& now, const LocalCalendar& calendar)
{
    // One slot for each Bucket, indexed by the enum's value from 0 to 4. The order of the enum is
    // therefore the order of the groups, and a new bucket needs a larger array.
    std::array<std::vector<CalendarTodo>, 5> groups;
    for (const CalendarTodo& todo : todos)
        groups[std::size_t(bucket(todo, now, calendar))].push_back(todo);
    std::vector<std::pair<Bucket, std::vector<CalendarTodo>>> result;
    for (std::size_t at = 0; at < groups.size(); ++at) {
        if (!groups[at].empty())
            result.emplace_back(Bucket(at), std::move(groups[at]));
    }
    return result;
}

} // namespace tavrin::CalendarTodoGroups
