#pragma once

// The time texts the kit writes: UTC with milliseconds, "yyyy-MM-ddTHH:mm:ss.SSSZ".

#include <QDateTime>
#include <QString>

#include <optional>

namespace tavrin::quillon::kitTime {

QString millisText(const QDateTime& moment);
// Only that exact form reads back; anything else is absent.
std::optional<QDateTime> parseMillisText(const QString& text);

} // namespace tavrin::quillon::kitTime
