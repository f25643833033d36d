#pragma once

// Fixed calendars and local moments for the tests of what counts by the day.

#include "common/LocalCalendar.h"

#include <QDateTime>
#include <QTimeZone>

namespace tavrin::test {

inline LocalCalendar calendarIn(const char* zone, Qt::DayOfWeek first = Qt::Monday)
{
    return LocalCalendar{QTimeZone(QByteArray(zone)), first};
}

// yyyy-MM-dd HH:mm on the calendar's wall clock.
inline QDateTime localAt(const LocalCalendar& calendar, const char* text)
{
    const QDateTime wall = QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm"));
    return QDateTime(wall.date(), wall.time(), calendar.zone);
}

} // namespace tavrin::test
