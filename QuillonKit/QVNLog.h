#pragma once

// The kit's debug log in memory: the newest 100 lines, each "time level message" with the time in
// ISO 8601 UTC to the second; the live link's snapshot reads it. Any thread may write.

#include <QDateTime>
#include <QStringList>

#include <functional>

namespace tavrin::quillon::qvnlog {

constexpr qsizetype maxLines = 100;

// `level`: "info" or "warning".
void append(const QString& level, const QString& message);
// A copy of the lines, oldest first.
QStringList lines();
// The newest `count` lines, oldest first.
QStringList newest(qsizetype count);
// Empties the log (a test's fresh start).
void clear();

} // namespace tavrin::quillon::qvnlog
