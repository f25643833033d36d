#pragma once

// The calendar computations behind choosing a goal's due day: the editor's presets, the ends
// of month and quarter, the distance text, and the weekday header and cells of the month view.
// Dates written with month or weekday names are in US English whatever the user's language.

#include "common/LocalCalendar.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrin::GoalDates {

struct Preset {
    QString label; // unique among the presets
    QDateTime date; // always the start of a day

    bool operator==(const Preset&) const = default;
};

// "1 Week", "2 Weeks", "1 Month", "End of Month", "End of Quarter", counted from today's start.
std::vector<Preset> presets(const QDateTime& now, const LocalCalendar& calendar);
// The start of the month's last day; on that day itself the next month's last day.
QDateTime endOfMonth(const QDateTime& after, const LocalCalendar& calendar);
// The start of the quarter's last day; on that day itself the next quarter's last day.
QDateTime endOfQuarter(const QDateTime& after, const LocalCalendar& calendar);
// "today" (also for past days), "tomorrow", "in 23 days".
QString distance(const QDateTime& due, const QDateTime& now, const LocalCalendar& calendar);
// "Mo" … "Su" starting at the calendar's first weekday.
QStringList weekdayLetters(const LocalCalendar& calendar);
// Blank cells up to the first day's weekday column, then the start of every day of the month.
std::vector<std::optional<QDateTime>> monthGrid(const QDateTime& month, const LocalCalendar& calendar);

// "Mon, Jan 5": how goal rows and lines print a due day.
QString goalDay(const QDateTime& day, const LocalCalendar& calendar);
// "Monday, January 5, 2026": the editor's and the goal page's long form.
QString longDay(const QDateTime& day, const LocalCalendar& calendar);
// "Jan 19, 2026": the status line of an extended goal.
QString mediumDay(const QDateTime& day, const LocalCalendar& calendar);
// "January 2026": the month picker's header.
QString monthTitle(const QDateTime& month, const LocalCalendar& calendar);

} // namespace tavrin::GoalDates
