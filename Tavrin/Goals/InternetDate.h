#pragma once

// The date-time form of the goals and to-do files: whole seconds with "Z" or an offset, the
// form brummholt-mcp's reader accepts. Anything else in those files is a broken entry.

#include "common/Json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tavrin::internetDate {

// Throws json::DecodeError when the member is missing, null or not in that form.
QDateTime required(const json::ObjectReader& reader, const QString& key);
// Missing or null is absent; a text in another form throws json::DecodeError.
std::optional<QDateTime> optional(const json::ObjectReader& reader, const QString& key);
// A due: that form or a day alone ("2027-03-01", read as its midnight in UTC); the store
// settles it on its calendar day (DueDays).
QDateTime requiredDue(const json::ObjectReader& reader, const QString& key);
std::optional<QDateTime> optionalDue(const json::ObjectReader& reader, const QString& key);

} // namespace tavrin::internetDate
