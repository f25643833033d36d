// The goals calendar's rebuild over 500 goals and 2,000 open to-dos: the goal timeline and its
// 42 days with each day's goals and to-dos, as the page does it on every change. The peer: the
// same days filled by a straightforward builder that scans every goal and to-do for each day.

#include "Tavrin/Goals/CalendarWeeks.h"
#include "Tavrin/Goals/Goals.h"
#include "bench/support/BenchSupport.h"
#include "bench/support/SampleGoals.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

using namespace tavrin;

using bench::SampleGoals::goalCount;
using bench::SampleGoals::rebuilds;
using bench::SampleGoals::repeats;
using bench::SampleGoals::todoCount;

const LocalCalendar& calendar = bench::SampleGoals::calendar();
const QDateTime& now = bench::SampleGoals::now();

std::vector<CalendarTodo> someTodos()
{
    std::vector<CalendarTodo> todos;
    for (int i = 0; i < todoCount; ++i) {
        CalendarTodo todo{QUuid::createUuid(), QStringLiteral("To-do %1").arg(i), std::nullopt};
        if (i % 5 != 0)
            todo.due = calendar.startOf(QDate(2026, 10, 1).addDays(i % 150)).addSecs(3600 * (i % 20));
        todos.push_back(std::move(todo));
    }
    return todos;
}

// Each day looks through every goal and to-do.
std::vector<CalendarDay> scanningDays(const QDateTime& start, const std::vector<GoalEntry>& entries,
                                      const std::vector<CalendarTodo>& todos)
{
    std::vector<CalendarDay> days;
    const QDate today = calendar.dayOf(now);
    for (int i = 0; i < CalendarWeeks::dayCount; ++i) {
        const QDate date = calendar.dayOf(start).addDays(i);
        CalendarDay day;
        day.day = calendar.startOf(date);
        day.past = date < today;
        day.isToday = date == today;
        day.firstOfMonth = date.day() == 1;
        for (const GoalEntry& entry : entries) {
            if (calendar.dayOf(entry.goal.due) == date)
                day.goals.push_back(entry);
        }
        for (const CalendarTodo& todo : todos) {
            if (todo.due && calendar.dayOf(*todo.due) == date)
                day.todos.push_back(todo);
        }
        days.push_back(std::move(day));
    }
    return days;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::header(
        QStringLiteral("goals_calendar: the timeline and the 42 days of the goals calendar over %1 goals and "
                       "%2 to-dos, rebuilt as on every change; the peer fills each day by scanning all of them")
            .arg(goalCount)
            .arg(todoCount));
    const std::vector<Goal> goals = bench::SampleGoals::goals(goalCount);
    const std::vector<CalendarTodo> todos = someTodos();
    const QDateTime start = CalendarWeeks::defaultStart(now, calendar);

    std::vector<CalendarDay> days;
    const double system = bench::timeBest(repeats, [&] {
        for (int run = 0; run < rebuilds; ++run) {
            const std::vector<GoalEntry> entries = Goals::entries(Goals::timeline(goals, now, calendar));
            days = CalendarWeeks::days(start, entries, todos, now, calendar);
        }
    });
    std::vector<CalendarDay> scanned;
    const double peer = bench::timeBest(repeats, [&] {
        for (int run = 0; run < rebuilds; ++run) {
            const std::vector<GoalEntry> entries = Goals::entries(Goals::timeline(goals, now, calendar));
            scanned = scanningDays(start, entries, todos);
        }
    });
    if (days != scanned)
        bench::fail(QStringLiteral("the two builders disagree"));
    std::size_t placed = 0;
    for (const CalendarDay& day : days)
        placed += day.goals.size() + day.todos.size();
    if (placed == 0)
        bench::fail(QStringLiteral("nothing fell into the 42 days"));
    bench::report(QStringLiteral("goals_calendar rebuild (%1 goals, %2 to-dos, %3 placed)")
                      .arg(goalCount)
                      .arg(todoCount)
                      .arg(placed),
                  system / rebuilds, peer / rebuilds, QStringLiteral("a builder scanning every goal and to-do per day"),
                  QStringLiteral("under 10 ms per rebuild"));
    std::printf("rebuild: %.3f ms (scanning: %.3f ms)\n", system * 1000 / rebuilds, peer * 1000 / rebuilds);
    return 0;
}
