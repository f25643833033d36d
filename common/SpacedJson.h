#pragma once

// The to-do file's JSON form: json::prettySorted with a blank on each side of every colon that
// parts a key from its value, and every "/" inside a string written as "\/".

#include <QByteArray>
#include <QJsonValue>

namespace tavrin::json {

QByteArray prettySortedSpaced(const QJsonValue& value);

} // namespace tavrin::json
