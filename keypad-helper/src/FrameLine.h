#pragma once

// One line from the application: a JSON object whose "images" member holds the Base64 texts
// of the key images; other members are ignored. Anything else (bad JSON, no "images", an
// element that is not a string, trailing text) is no frame.

#include <QByteArray>
#include <QStringList>

#include <optional>

namespace tavrin::keypad {

std::optional<QStringList> frameImages(const QByteArray& line);

} // namespace tavrin::keypad
