#pragma once

// A date told relative to now in English words, the way status lines say it: "now",
// "5 minutes ago", "yesterday", "in 3 days", "last week". The largest unit that fits whole
// is used; one day, week, month or year before or after has its own name.

#include <QDateTime>
#include <QString>

namespace tavrin::relativeDate {

QString named(const QDateTime& date, const QDateTime& now);

} // namespace tavrin::relativeDate
