#pragma once

// The dates of the sharpening loop: written as ISO 8601 date-times with whole seconds in UTC;
// read as such (with "Z" or an offset) or as a bare day, taken as midnight UTC.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace tavrin::RorarodorDate {

QString now();
std::optional<QDateTime> parse(const QString& text);
// "Mar 1, 2025" in the machine's time zone; "–" for no text; an unreadable text unchanged.
QString day(const std::optional<QString>& text);
QString day(const std::optional<QString>& text, const QTimeZone& zone);
// A calendar day as it stands, in the same form.
QString day(QDate date);

} // namespace tavrin::RorarodorDate
