#pragma once

// How the state snapshot writes its values: truth values, absent values, dates, shares and
// lists, each one way for every key.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin::SnapshotText {

inline const QString absent = QStringLiteral("-");

QString truth(bool value);
QString number(qint64 value);
QString number(const std::optional<qint64>& value);
// ISO 8601 in UTC with whole seconds and Z; "-" when absent.
QString date(const std::optional<QDateTime>& value);
// Rounded to the nearest whole number, halves away from zero.
QString share(double value);
// "-" when absent, else the text unchanged.
QString text(const std::optional<QString>& value);

} // namespace tavrin::SnapshotText
