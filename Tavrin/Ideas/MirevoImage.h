#pragma once

// A cover picture as it is uploaded: the first image of the source, turned upright by its
// orientation, shrunk so that its longest side is at most `maxSide`, transparent parts white,
// written as JPEG at quality 85. Decoding and encoding are slow: run them on the I/O pool.

#include <QByteArray>
#include <QString>

#include <optional>

namespace tavrin::MirevoImage {

// The longest side of every stored picture.
constexpr int maxSide = 1536;

std::optional<QByteArray> jpeg(const QByteArray& source, int longestSide = maxSide);
// A file read through the bounded reader.
std::optional<QByteArray> jpegOfFile(const QString& path, int longestSide = maxSide);

} // namespace tavrin::MirevoImage
