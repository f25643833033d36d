#pragma once

// The user's calendar as dates counted by the day need it: a time zone for the day
// boundaries and the first day of the week. Every date function takes one explicitly, so that
// tests fix both; the views pass current().

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

namespace tavrin {

struct LocalCalendar {
    QTimeZone zone = QTimeZone::systemTimeZone();
    Qt::DayOfWeek firstDayOfWeek = Qt::Monday;

    // The system's time zone and the user's locale's first weekday.
    static LocalCalendar current();

    // The calendar day that holds `moment` in this zone.
    QDate dayOf(const QDateTime& moment) const;
    // The first moment of `day` in this zone (after a gap when midnight does not exist).
    QDateTime startOf(QDate day) const;
    QDateTime startOfDay(const QDateTime& moment) const;
    bool sameDay(const QDateTime& a, const QDateTime& b) const { return dayOf(a) == dayOf(b); }
    // Whole calendar days from the day of `from` to the day of `to` (negative when earlier).
    qint64 daysBetween(const QDateTime& from, const QDateTime& to) const;
    // `moment` moved by whole days or months on the wall clock of this zone; months keep the
    // day where the month has it and take the month's last day otherwise.
    QDateTime addDays(const QDateTime& moment, qint64 days) const;
    QDateTime addMonths(const QDateTime& moment, int months) const;
    // The start of the week that holds `moment`, by this calendar's first weekday.
    QDateTime startOfWeek(const QDateTime& moment) const;
};

} // namespace tavrin
