/*
 * Derives lists, labels and routes from to-dos without changing them: callers pass the list, the
 * moment and the calendar and get fresh values back. open() does the filtering and sorting,
 * grouped() and due() build on its result, and toRemind() narrows due(). bucket() is the one place
 * where a due day is classed, so label, groups and reminder agree as long as they get the same
 * `now` and calendar.
 */
#include "Tavrin/Goals/Todos.h"

#include "Tavrin/Goals/GoalDates.h"
#include "common/Locations.h"

#include <algorithm>

namespace tavrin::Todos {

namespace {

constexpr int weekDays = 7;
constexpr int firstReminderHour = 8;

// Dated before undated, earlier due first, then earlier created.
bool comesFirst(const Todo& a, const Todo& b)
{
    // Settles the mixed case first: past this line both have a due or neither has, so testing
    // a.due alone is enough before both are dereferenced.
    if (a.due.has_value() != b.due.has_value())
        return a.due.has_value();
    if (a.due && *a.due != *b.due)
        return *a.due < *b.due;
    return a.createdAt < b.createdAt;
}

} // namespace

QString filePath(const QString& bundleIdentifier)
{
    return locations::supportDir() + QLatin1Char('/')
        + locations::supportFileNameForDomain(QStringLiteral("todos"), QStringLiteral(".json"), bundleIdentifier);
}

std::vector<Todo> open(const std::vector<Todo>& todos)
{
    std::vector<Todo> result;
    std::copy_if(todos.begin(), todos.end(), std::back_inserter(result), [](const Todo& t) { return t.open(); });
    std::stable_sort(result.begin(), result.end(), comesFirst);
    return result;
}

TodoBucket bucket(const Todo& todo, const QDateTime& now, const LocalCalendar& calendar)
{
    if (!todo.due)
        return TodoBucket::SomeTime;
    // The sign carries the order: -1 is overdue, 0 is today, 1 to 7 fall in Week, and 8 is the
    // first day of Later.
    const qint64 days = calendar.daysBetween(now, *todo.due);
    if (days < 0)
        return TodoBucket::Overdue;
    if (days == 0)
        return TodoBucket::Today;
    return days <= weekDays ? TodoBucket::Week : TodoBucket::Later;
}

QString dueLabel(const Todo& todo, const QDateTime& now, const LocalCalendar& calendar)
{
    switch (bucket(todo, now, calendar)) {
    case TodoBucket::SomeTime:
        return QStringLiteral("Some time");
    case TodoBucket::Today:
        return QStringLiteral("Today");
    case TodoBucket::Overdue:
        return QStringLiteral("Overdue, ") + GoalDates::goalDay(*todo.due, calendar);
    case TodoBucket::Week:
    case TodoBucket::Later:
        break;
    }
    // Week and Later get here; SomeTime has returned above, so the due is present.
    return GoalDates::goalDay(*todo.due, calendar);
}

std::vector<Group> grouped(const std::vector<Todo>& todos, const QDateTime& now, const LocalCalendar& calendar)
{
    const std::vector<Todo> ordered = open(todos);
    std::vector<Group> groups;
    for (const TodoBucket b : allTodoBuckets) {
        Group group{b, {}};
        std::copy_if(ordered.begin(), ordered.end(), std::back_inserter(group.todos),
                     [&](const Todo& t) { return bucket(t, now, calendar) == b; });
        if (!group.todos.empty())
            groups.push_back(std::move(group));
    }
    return groups;
}

std::vector<Todo> due(const std::vector<Todo>& todos, const QDateTime& now, const LocalCalendar& calendar)
{
    std::vector<Todo> result = open(todos);
    std::erase_if(result, [&](const Todo& t) {
        const TodoBucket b = bucket(t, now, calendar);
        return b != TodoBucket::Overdue && b != TodoBucket::Today;
    });
    return result;
}

std::vector<Todo> toRemind(const std::vector<Todo>& todos, const QDateTime& now, const LocalCalendar& calendar)
{
    // The hour is read in the calendar's zone, whatever zone `now` carries: 06:30 UTC is 08:30 in
    // a zone two hours ahead and passes, while 07:59 there still gives an empty list.
    if (now.toTimeZone(calendar.zone).time().hour() < firstReminderHour)
        return {};
    std::vector<Todo> result = due(todos, now, calendar);
    std::erase_if(result, [](const Todo& t) { return t.remindedAt.has_value(); });
    return result;
}

Todo rescheduled(Todo todo, int days, const QDateTime& now, const LocalCalendar& calendar)
{
    todo.due = calendar.addDays(calendar.startOfDay(now), days);
    return todo;
}

std::optional<QString> mailRoute(const Todo& todo)
{
    if (!todo.mail)
        return std::nullopt;
    // The last colon splits, so an account may hold colons itself: "a:b:42" gives "a:b" and "42".
    // With no colon the index is -1, which the check below turns away together with an empty
    // account at index 0.
    const qsizetype colon = todo.mail->lastIndexOf(QLatin1Char(':'));
    const QString account = todo.mail->left(colon);
    const QString uid = todo.mail->mid(colon + 1);
    const bool decimal = !uid.isEmpty()
        && std::all_of(uid.begin(), uid.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (colon <= 0 || !decimal)
        return std::nullopt;
    return QStringLiteral("mail:read:") + account + QLatin1Char(':') + uid;
}

} // namespace tavrin::Todos
