// The goals calendar's rebuild over 500 goals and 2,000 open to-dos: the goal timeline and its
// 42 days with each day's goals and to-dos, as the page does it on every change. The peer: the
// same timeline, and the same days filled in one pass that puts each goal and to-do into its
// day's bucket.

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

// Both builders read this one calendar and this one moment, so they cannot disagree about which
// day is today.
const LocalCalendar& calendar = bench::SampleGoals::calendar();
const QDateTime& now = bench::SampleGoals::now();

std::vector<CalendarTodo> someTodos()
{
    std::vector<CalendarTodo> todos;
    for (int i = 0; i < todoCount; ++i) {
        CalendarTodo todo{QUuid::createUuid(), QStringLiteral("To-do %1").arg(i), std::nullopt};
        // Every fifth to-do stays without a due time. The others spread over 150 days from 1
        // October 2026, at most 19 hours into the day: i = 157 gives day offset 7 and hour 17, so
        // 8 October. That range is longer than the calendar, so some to-dos must fall outside it.
        if (i % 5 != 0)
            todo.due = calendar.startOf(QDate(2026, 10, 1).addDays(i % 150)).addSecs(3600 * (i % 20));
        todos.push_back(std::move(todo));
    }
    return todos;
}

// One pass over the goals and the to-dos, each put into its day's bucket by its offset from the
// first day.
std::vector<CalendarDay> bucketedDays(const QDateTime& start, const std::vector<GoalEntry>& entries,
                                      const std::vector<CalendarTodo>& todos)
{
    // All days exist before anything is placed, and the vector does not grow afterwards, so the
    // pointers handed out by bucket stay valid.
    std::vector<CalendarDay> days(CalendarWeeks::dayCount);
    const QDate today = calendar.dayOf(now);
    const QDate first = calendar.dayOf(start);
    for (int i = 0; i < CalendarWeeks::dayCount; ++i) {
        // Steps by calendar date and not by 24 hours, so a day shortened or lengthened by a clock
        // change does not shift the ones after it.
        const QDate date = first.addDays(i);
        CalendarDay& day = days[std::size_t(i)];
        day.day = calendar.startOf(date);
        day.past = date < today;
        day.isToday = date == today;
        day.firstOfMonth = date.day() == 1;
    }
    // Counts whole dates, so the time of day plays no part. With 42 days, offsets 0 to 41 find a
    // bucket; -1 and 42 give null, and the entry is left out.
    const auto bucket = [&](const QDateTime& due) -> CalendarDay* {
        const qint64 offset = first.daysTo(calendar.dayOf(due));
        return offset >= 0 && offset < CalendarWeeks::dayCount ? &days[std::size_t(offset)] : nullptr;
    };
    // Within a day the goals keep the order of the entries, which matters because the comparison
    // in main is sensitive to order.
    for (const GoalEntry& entry : entries) {
        if (CalendarDay* day = bucket(entry.goal.due))
            day->goals.push_back(entry);
    }
    for (const CalendarTodo& todo : todos) {
        // The due time is tested first, so an undated to-do never reaches the dereference and
        // lands in no day.
        if (CalendarDay* day = todo.due ? bucket(*todo.due) : nullptr)
            day->todos.push_back(todo);
    }
    return days;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::header(
        QStringLiteral("goals_calendar: the timeline and the 42 days of the goals calendar over %1 goals and "
                       "%2 to-dos, rebuilt as on every change; the peer builds the same timeline and fills the days in "
                       "one bucketing pass, on the same clock")
            .arg(goalCount)
            .arg(todoCount));
    const std::vector<Goal> goals = bench::SampleGoals::goals(goalCount);
    const std::vector<CalendarTodo> todos = someTodos();
    const QDateTime start = CalendarWeeks::defaultStart(now, calendar);

    std::vector<CalendarDay> days;
    const double system = bench::timeBest(repeats, [&] {
        for (int run = 0; run < rebuilds; ++run) {
            // The timeline is built anew in every run on both sides, so the two timings differ
            // only in how the days are filled.
            const std::vector<GoalEntry> entries = Goals::entries(Goals::timeline(goals, now, calendar));
            days = CalendarWeeks::days(start, entries, todos, now, calendar);
        }
    });
    std::vector<CalendarDay> bucketed;
    const double peer = bench::timeBest(repeats, [&] {
        for (int run = 0; run < rebuilds; ++run) {
            const std::vector<GoalEntry> entries = Goals::entries(Goals::timeline(goals, now, calendar));
            bucketed = bucketedDays(start, entries, todos);
        }
    });
    // Compares the days left by each side's last run, including the order of goals and to-dos
    // within a day.
    if (days != bucketed)
        bench::fail(QStringLiteral("the two builders disagree"));
    std::size_t placed = 0;
    for (const CalendarDay& day : days)
        placed += day.goals.size() + day.todos.size();
    // Two calendars without any entries would also compare equal, so an empty result has to fail
    // separately.
    if (placed == 0)
        bench::fail(QStringLiteral("nothing fell into the 42 days"));
    bench::report(QStringLiteral("goals_calendar rebuild (%1 goals, %2 to-dos, %3 placed)")
                      .arg(goalCount)
                      .arg(todoCount)
                      .arg(placed),
                  system / rebuilds, peer / rebuilds, QStringLiteral("one bucketing pass over the goals and to-dos"),
                  bench::Aim::reference(QStringLiteral("under 10 ms per rebuild")));
    // Each timing covers all the rebuilds of one repeat, in seconds; dividing by their number and
    // multiplying by 1000 gives milliseconds per rebuild.
    std::printf("rebuild: %.3f ms (one bucketing pass: %.3f ms)\n", system * 1000 / rebuilds, peer * 1000 / rebuilds);
    return 0;
}
