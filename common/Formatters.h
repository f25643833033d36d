#pragma once

// The date texts the interface shows, written to the platform formatters' English forms:
// the relative form with named days and wide units ("yesterday", "3 hours ago", "in 2 weeks")
// and the short row date ("Tue, Dec 15"). Dates are read in the local time zone.

#include <QDateTime>
#include <QString>

namespace tavrin::formatters {

// `date` relative to `now`: "now", "5 seconds ago", "in 1 minute", "yesterday", "tomorrow",
// "last week", "next month", "last year", "in 3 years". The largest calendar unit that is
// not zero decides; amounts of one day, week, month or year are named. Empty when either date
// is invalid.
QString relativeNamed(const QDateTime& date, const QDateTime& now);

// Abbreviated weekday, day and abbreviated month in English: "Sun, Mar 1".
QString shortDate(const QDateTime& date);

// Abbreviated date and short time in English: "May 2, 2026 at 2:05 PM".
QString abbreviatedDateTime(const QDateTime& date);
// Abbreviated date in English, without the time: "May 2, 2026".
QString abbreviatedDate(const QDateTime& date);

// The time of day alone in the user's locale's short style: "2:05 PM", "14:05".
QString shortTime(const QDateTime& date);

// A short label for a time to come: the time alone on the day of `now`, "tomorrow " and the
// time on the next calendar day, else the user's abbreviated weekday, a blank and the time.
QString resetLabel(const QDateTime& date, const QDateTime& now);

// A token count in a few characters: "999", "1k" (thousands cut, not rounded), "999k",
// "1.0M", "1,234.6M" (millions with one digit, en_US marks whatever the user's locale).
QString tokenCount(qint64 count);

// A byte count as file sizes are shown, in decimal units: "1 byte", "999 bytes", "2 KB" (no
// fraction), "1.2 MB" (one digit), "1.23 GB" and beyond (two), trailing zeros dropped, en_US
// marks. "Zero KB" for 0, as the platform formatter says it; callers that show "0 B" say so.
QString byteCount(qint64 bytes);

// Whole days back: "today" (0, or a day still to come), "yesterday", else "N days ago".
QString daysAgo(qint64 days);

} // namespace tavrin::formatters
