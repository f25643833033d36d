#pragma once

// The six weeks of the goals calendar, Monday to Sunday: each day with the goals and open
// to-dos due on it, and how a cell folds what does not fit into counters. Also the page's
// first day, its paging and its range title. Pure; the page rebuilds it at every change.

#include "Tavrin/Goals/CalendarTodo.h"
#include "Tavrin/Goals/GoalEntry.h"
#include "common/LocalCalendar.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin {

struct CalendarDay {
    static constexpr qsizetype todoChips = 2;
    static constexpr qsizetype goalChips = 3;

    QDateTime day; // the start of the day
    bool past = false;
    bool isToday = false;
    bool firstOfMonth = false;
    std::vector<GoalEntry> goals; // in the order handed in
    std::vector<CalendarTodo> todos; // in the order handed in

    // "Jan 1" on the first of a month, else the day's number in the user's locale.
    QString label(const LocalCalendar& calendar) const;
    // "+3 to-dos" and "+2" for what the chips leave out; empty when all fit.
    QString moreTodos() const;
    QString moreGoals() const;

    bool operator==(const CalendarDay&) const = default;
};

namespace CalendarWeeks {

inline constexpr int dayCount = 42;

// The Monday before this week's Monday, whatever the user's first weekday.
QDateTime defaultStart(const QDateTime& now, const LocalCalendar& calendar);
// `start` moved by whole weeks.
QDateTime shifted(const QDateTime& start, int weeks, const LocalCalendar& calendar);
// "Dec 7 – Jan 17, 2027": the 42 days from `start`, the year only at the end.
QString rangeTitle(const QDateTime& start, const LocalCalendar& calendar);
// The 42 days from `start` with the goals and dated to-dos due on each.
std::vector<CalendarDay> days(const QDateTime& start, const std::vector<GoalEntry>& goals,
                              const std::vector<CalendarTodo>& todos, const QDateTime& now,
                              const LocalCalendar& calendar);

} // namespace CalendarWeeks

} // namespace tavrin
