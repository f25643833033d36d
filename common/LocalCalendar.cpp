/*
 * Places moments in calendar days of the struct's zone, whatever zone the moment itself carries;
 * the week and day functions all go through dayOf.
 */
#include "common/LocalCalendar.h"

#include <QLocale>

namespace tavrin {

LocalCalendar LocalCalendar::current()
{
    return LocalCalendar{QTimeZone::systemTimeZone(), QLocale().firstDayOfWeek()};
}

QDate LocalCalendar::dayOf(const QDateTime& moment) const
{
    return moment.toTimeZone(zone).date();
}

QDateTime LocalCalendar::startOf(QDate day) const
{
    return day.startOfDay(zone);
}

QDateTime LocalCalendar::startOfDay(const QDateTime& moment) const
{
    return startOf(dayOf(moment));
}

qint64 LocalCalendar::daysBetween(const QDateTime& from, const QDateTime& to) const
{
    return dayOf(from).daysTo(dayOf(to));
}

QDateTime LocalCalendar::addDays(const QDateTime& moment, qint64 days) const
{
    return moment.toTimeZone(zone).addDays(days);
}

QDateTime LocalCalendar::addMonths(const QDateTime& moment, int months) const
{
    return moment.toTimeZone(zone).addMonths(months);
}

QDateTime LocalCalendar::startOfWeek(const QDateTime& moment) const
{
    const QDate day = dayOf(moment);
    // Adding 7 keeps the remainder from going negative: with weeks from Sunday (7), a Monday (1)
    // gives (1 - 7 + 7) % 7 = 1 day back.
    const int back = (day.dayOfWeek() - firstDayOfWeek + 7) % 7;
    return startOf(day.addDays(-back));
}

} // namespace tavrin
