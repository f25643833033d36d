#pragma once

// The one encoding of debug traffic: compact JSON with the keys of every object in sorted order
// and forward slashes escaped; dates are already ISO 8601 texts in the records. A number that is
// not finite cannot be written.

#include <QByteArray>
#include <QJsonObject>

#include <optional>

namespace tavrin::DebugJSON {

// Absent when the object holds a number that is not finite.
std::optional<QByteArray> encode(const QJsonObject& object);

} // namespace tavrin::DebugJSON
