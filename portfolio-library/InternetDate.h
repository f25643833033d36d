#pragma once

// Dates in the shared files: ISO 8601 internet date-times in UTC with whole seconds
// ("2025-06-01T09:30:00Z"). Reading refuses fractional seconds, as the other program does.

#include "common/Dates.h"

#include <QString>

#include <optional>

namespace tavrin::internetDate {

inline std::optional<QDateTime> parse(const QString& text)
{
    if (text.contains(QLatin1Char('.')))
        return std::nullopt;
    return dates::parseIso8601(text);
}

} // namespace tavrin::internetDate
