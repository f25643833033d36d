#pragma once

// A decoded picture of any size and colour type made into the bytes one key shows: resized to
// the key (Lanczos-3, stretched), turned, mirrored, made 8-bit RGB (alpha dropped, not blended)
// and encoded. Encoding failures throw TastrelError (ImageError). Equal input gives equal bytes.

#include "keypad-helper/Tastrel/KeyImageFormat.h"

#include <QByteArray>
#include <QImage>

namespace tavrin::keypad {

QByteArray convertKeyImage(const KeyImageFormat& format, const QImage& picture);

} // namespace tavrin::keypad
