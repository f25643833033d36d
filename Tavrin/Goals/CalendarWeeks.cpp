/*
 * Lays goals and dated to-dos out on a grid of 42 days and words its cells and title.
 * defaultStart() gives the first day, shifted() pages it by weeks, and days() and rangeTitle() are
 * both built from that start. Days are compared as calendar dates, so the time of day of a due
 * does not matter.
 */
#include "Tavrin/Goals/CalendarWeeks.h"

#include <QHash>
#include <QLocale>

namespace tavrin {

QString CalendarDay::label(const LocalCalendar& calendar) const
{
    const QDate date = calendar.dayOf(day);
    // The month's name is always English, while the bare number below follows the user's locale.
    if (firstOfMonth)
        return QLocale(QLocale::English, QLocale::UnitedStates).toString(date, QStringLiteral("MMM d"));
    return QLocale().toString(date.day());
}

QString CalendarDay::moreTodos() const
{
    // Converted to a signed type before subtracting, because an unsigned size would wrap when
    // there are fewer to-dos than chips: 5 to-dos give "+3 to-dos", 1 gives -1 and so an empty
    // text.
    const qsizetype more = qsizetype(todos.size()) - todoChips;
    return more > 0 ? QStringLiteral("+%1 to-dos").arg(more) : QString();
}

QString CalendarDay::moreGoals() const
{
    const qsizetype more = qsizetype(goals.size()) - goalChips;
    return more > 0 ? QStringLiteral("+%1").arg(more) : QString();
}

namespace CalendarWeeks {

QDateTime defaultStart(const QDateTime& now, const LocalCalendar& calendar)
{
    // Works on a copy, so the caller's first weekday stays as it is. On Wednesday, Dec 16, 2026
    // the week starts on Dec 14, and seven days back is Dec 7.
    LocalCalendar mondays = calendar;
    mondays.firstDayOfWeek = Qt::Monday;
    return mondays.addDays(mondays.startOfWeek(now), -7);
}

QDateTime shifted(const QDateTime& start, int weeks, const LocalCalendar& calendar)
{
    const QDateTime moved = calendar.addDays(start, 7LL * weeks);
    // A move that leaves the range of valid dates keeps the page where it is.
    return moved.isValid() ? moved : start;
}

QString rangeTitle(const QDateTime& start, const LocalCalendar& calendar)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QDate first = calendar.dayOf(start);
    // The last day is included, hence one less than dayCount: Dec 7 plus 41 days is Jan 17.
    return english.toString(first, QStringLiteral("MMM d")) + QStringLiteral(" – ")
        + english.toString(first.addDays(dayCount - 1), QStringLiteral("MMM d, yyyy"));
}

std::vector<CalendarDay> days(const QDateTime& start, const std::vector<GoalEntry>& goals,
                              const std::vector<CalendarTodo>& todos, const QDateTime& now,
                              const LocalCalendar& calendar)
{
    // Grouped once by day; each cell then takes its lists.
    QHash<QDate, std::vector<GoalEntry>> goalsByDay;
    for (const GoalEntry& entry : goals)
        goalsByDay[calendar.dayOf(entry.goal.due)].push_back(entry);
    QHash<QDate, std::vector<CalendarTodo>> todosByDay;
    for (const CalendarTodo& todo : todos) {
        if (todo.due)
            todosByDay[calendar.dayOf(*todo.due)].push_back(todo);
    }
    const QDate today = calendar.dayOf(now);
    const QDate first = calendar.dayOf(start);
    std::vector<CalendarDay> cells;
    cells.reserve(dayCount);
    for (int i = 0; i < dayCount; ++i) {
        const QDate date = first.addDays(i);
        CalendarDay cell;
        // Taken from the date rather than by adding 24 hours to the cell before, so days of 23 or
        // 25 hours do not shift the later cells.
        cell.day = calendar.startOf(date);
        cell.past = date < today;
        cell.isToday = date == today;
        cell.firstOfMonth = date.day() == 1;
        // value() gives an empty list for a day with nothing due and, unlike operator[], adds no
        // key.
        cell.goals = goalsByDay.value(date);
        cell.todos = todosByDay.value(date);
        cells.push_back(std::move(cell));
    }
    return cells;
}

} // namespace CalendarWeeks

} // namespace tavrin
