#pragma once

// One element of a frame decoded into a picture: strict Base64, at most 200000 bytes, a PNG,
// JPEG or BMP recognised from its content, of at most 64 times a key's pixels (a key of 480 × 480
// is far sharper than any screen needs), told by its header before anything is decoded: a small
// file may declare a picture that takes seconds and hundreds of megabytes to decode and resize.
// Throws HelperError with the decoder's message, or "image too large".

#include "keypad-helper/Tastrel/KeyImageFormat.h"

#include <QImage>
#include <QString>

namespace tavrin::keypad {

inline constexpr qsizetype largestKeyPicture = 200000;
inline constexpr qint64 mostKeyPicturePixels = 64 * qint64(n3KeyFormat.width) * n3KeyFormat.height;

QImage decodeKeyPicture(const QString& base64);

} // namespace tavrin::keypad
