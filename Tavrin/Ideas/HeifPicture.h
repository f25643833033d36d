#pragma once

// A HEIC or HEIF picture (what phones take photos as) decoded through libheif, which Qt's own
// readers do not cover: the primary image, turned upright as its file says.

#include <QByteArray>
#include <QImage>

namespace tavrin::HeifPicture {

// Whether the bytes begin as a HEIF file does (an "ftyp" box of a HEIF brand).
bool looksLike(const QByteArray& bytes);
// The primary image; null when the bytes do not decode.
QImage decode(const QByteArray& bytes);

} // namespace tavrin::HeifPicture
