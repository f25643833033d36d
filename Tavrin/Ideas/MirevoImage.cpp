#include "Tavrin/Ideas/MirevoImage.h"

#include "Tavrin/Ideas/HeifPicture.h"
#include "common/BoundedRead.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

namespace tavrin::MirevoImage {

namespace {

// A photo file is never larger than this; a bigger one is refused unread.
constexpr qint64 pictureCap = qint64(64) << 20;

QSize fitted(const QSize& size, int longestSide)
{
    if (size.width() <= longestSide && size.height() <= longestSide)
        return size;
    return size.scaled(longestSide, longestSide, Qt::KeepAspectRatio);
}

// Writes `image`, shrunk to `longestSide` and laid on white, as the cover's JPEG.
std::optional<QByteArray> encoded(QImage image, int longestSide)
{
    if (image.isNull())
        return std::nullopt;
    if (image.width() > longestSide || image.height() > longestSide)
        image = image.scaled(longestSide, longestSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    {
        QPainter painter(&opaque);
        painter.drawImage(0, 0, image);
    }
    QByteArray bytes;
    QBuffer output(&bytes);
    if (!output.open(QIODevice::WriteOnly))
        return std::nullopt;
    QImageWriter writer(&output, "jpeg");
    writer.setQuality(85);
    if (!writer.write(opaque))
        return std::nullopt;
    return bytes;
}

} // namespace

std::optional<QByteArray> jpeg(const QByteArray& source, int longestSide)
{
    if (HeifPicture::looksLike(source))
        return encoded(HeifPicture::decode(source), longestSide);
    QBuffer input;
    input.setData(source);
    if (!input.open(QIODevice::ReadOnly))
        return std::nullopt;
    QImageReader reader(&input);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid()) {
        // The orientation only swaps the sides, so the fitted size of the stored image serves.
        reader.setScaledSize(fitted(size, longestSide));
    }
    return encoded(reader.read(), longestSide);
}

std::optional<QByteArray> jpegOfFile(const QString& path, int longestSide)
{
    const std::optional<QByteArray> bytes = files::readAll(path, pictureCap);
    if (!bytes)
        return std::nullopt;
    return jpeg(*bytes, longestSide);
}

} // namespace tavrin::MirevoImage
