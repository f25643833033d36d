/*
 * Takes a key image from text to picture through checks that run from cheap to costly: Base64,
 * byte count, format, declared size, full decoding. Each stage throws when it fails, so a returned
 * picture is never null.
 */
#include "keypad-helper/src/KeyPicture.h"

#include "keypad-helper/src/HelperError.h"
#include "keypad-helper/src/StrictBase64.h"

#include <QBuffer>
#include <QImageReader>

namespace tavrin::keypad {

QImage decodeKeyPicture(const QString& base64)
{
    QByteArray bytes = decodeStrictBase64(base64);
    if (bytes.size() > largestKeyPicture)
        throw HelperError(QStringLiteral("image too large"));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = QImageReader::imageFormat(&buffer);
    if (format != "png" && format != "jpeg" && format != "bmp")
        throw HelperError(format.isEmpty()
                              ? QStringLiteral("Unsupported image format")
                              : QStringLiteral("Unsupported image format: ") + QString::fromLatin1(format));
    // The reader has to start at the first byte, wherever the format probe left the buffer.
    buffer.seek(0);
    QImageReader reader(&buffer, format);
    // Multiplied in 64 bits, as two large dimensions could overflow an int.
    if (const QSize size = reader.size(); size.isValid() && qint64(size.width()) * size.height() > mostKeyPicturePixels)
        throw HelperError(QStringLiteral("image too large"));
    QImage picture = reader.read();
    if (picture.isNull())
        throw HelperError(reader.errorString());
    return picture;
}

} // namespace tavrin::keypad
