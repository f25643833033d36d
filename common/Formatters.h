#pragma once

// The date texts the interface shows, written to the platform formatters' English forms:
// the relative form with named days and wide units ("yesterday", "3 hours ago", "in 2 weeks")
// and the short row date ("Tue, Dec 15"). Dates are read in the local time zone.

#include <QDateTime>
#include <QString>

namespace tavrin::formatters {

// `date` relative to `now`: "now", "5 seconds ago", "in 1 minute", "yesterday", "tomorrow",
// "last week", "next month", "last year", "in 3 years". The largest calendar unit that is
// not zero decides; amounts of one day, week, month or year are named.
QString relativeNamed(const QDateTime& date, const QDateTime& now);

// Abbreviated weekday, day and abbreviated month in English: "Sun, Mar 1".
QString shortDate(const QDateTime& date);

// A token count in a few characters: "999", "1k" (thousands cut, not rounded), "999k",
// "1.0M", "1,234.6M" (millions with one digit, en_US marks whatever the user's locale).
QString tokenCount(qint64 count);

} // namespace tavrin::formatters
