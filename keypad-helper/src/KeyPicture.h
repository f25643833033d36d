#pragma once

// One element of a frame decoded into a picture: strict Base64, at most 200000 bytes, a PNG,
// JPEG or BMP recognised from its content. Throws HelperError with the decoder's message.

#include <QImage>
#include <QString>

namespace tavrin::keypad {

inline constexpr qsizetype largestKeyPicture = 200000;

QImage decodeKeyPicture(const QString& base64);

} // namespace tavrin::keypad
