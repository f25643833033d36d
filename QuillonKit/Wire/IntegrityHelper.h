#pragma once

// The digest of a weekly submission: SHA-256 over a canonical text of the condensed metrics, the
// period bounds, the tester and the device, so that anyone holding the same values can recompute
// it. No secret takes part. Also the millisecond time form the submission and the kit's stored
// time stamps use.

#include "QuillonKit/Weekly/SessionMetrics.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tavrin::quillon::integrity {

// "key:value" for the fifteen values, sorted by key, joined by "|"; no value is escaped.
QString canonicalText(const SessionMetrics& metrics, const QString& periodStart, const QString& periodEnd,
                      const QString& testerId, const QString& deviceId);
// 64 lower-case hexadecimal digits.
QString generateHash(const SessionMetrics& metrics, const QString& periodStart, const QString& periodEnd,
                     const QString& testerId, const QString& deviceId);

// A whole finite value below 1e15 in magnitude as "%.1f" (3 → "3.0", -0 → "-0.0"); any other the
// shortest text that reads back as the same double, fixed from 1e-6 to below 1e21 and with an
// exponent outside ("1e+21", "1.5e-7"), "NaN", "Infinity", "-Infinity".
QString dartDoubleString(double value);

// "2026-12-08T09:05:03.042Z": UTC, milliseconds.
QString formatMillis(const QDateTime& time);
// Only that exact form; absent otherwise.
std::optional<QDateTime> parseMillis(const QString& text);

} // namespace tavrin::quillon::integrity
