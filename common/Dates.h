#pragma once

// The two date forms of the stored files: ISO 8601 texts in UTC with whole seconds and
// a "Z" suffix, and numbers of seconds since the reference date 2001-01-01T00:00:00Z.

#include <QDateTime>
#include <QString>

#include <optional>

namespace tavrin::dates {

// 2001-01-01T00:00:00Z.
QDateTime referenceDate();

// "2025-03-01T14:05:09Z": UTC, whole seconds.
QString toIso8601(const QDateTime& date);
// Accepts whole and fractional seconds, with "Z" or a numeric offset; absent otherwise.
std::optional<QDateTime> parseIso8601(const QString& text);
// The two readers behind it, which must agree wherever the first answers: the form this program
// writes, read by hand (absent for every other form; an empty date for an impossible day or
// time), and every form, read by a regular expression.
std::optional<std::optional<QDateTime>> parseWrittenIso8601(const QString& text);
std::optional<QDateTime> parseIso8601ByExpression(const QString& text);
// Only whole seconds with "Z" or "±hh:mm" (RFC 3339's internet date-time without fraction): the
// form the goals and to-do files hold, as the other programs reading them accept it.
std::optional<QDateTime> parseInternetDateTime(const QString& text);

double toReferenceSeconds(const QDateTime& date);
QDateTime fromReferenceSeconds(double seconds);

// Seconds since 1970-01-01T00:00:00Z, with fraction, as the agents' files and the pause
// signals hold them.
double toUnixSeconds(const QDateTime& date);
QDateTime fromUnixSeconds(double seconds);

// The current time in UTC; one place so that every caller agrees on the zone.
QDateTime now();

} // namespace tavrin::dates
