/*
 * Turns a picture into a key's image bytes in a fixed chain: resize, turn, mirror, drop alpha,
 * encode. Each step takes an image and returns one, so the steps share no state. A failed resize
 * or a failed encoding ends the chain with a TastrelError.
 */
#include "keypad-helper/Tastrel/KeyImageConversion.h"

#include "keypad-helper/Tastrel/LanczosResize.h"
#include "keypad-helper/Tastrel/TastrelError.h"

#include <QBuffer>
#include <QImageWriter>

namespace tavrin::keypad {

namespace {

constexpr int jpegQuality = 90;

// The pixel of `image` that lands at (x, y) after a clockwise turn.
QImage turned(const QImage& image, KeyImageRotation rotation)
{
    const int w = image.width();
    const int h = image.height();
    if (rotation == KeyImageRotation::Deg0)
        return image;
    // A quarter turn swaps the sides, so a 3 × 2 image becomes 2 × 3.
    const bool quarter = rotation == KeyImageRotation::Deg90 || rotation == KeyImageRotation::Deg270;
    QImage result(quarter ? h : w, quarter ? w : h, image.format());
    for (int y = 0; y < result.height(); ++y) {
        for (int x = 0; x < result.width(); ++x) {
            QPoint from;
            switch (rotation) {
            case KeyImageRotation::Deg90:
                // For a 3 × 2 image, target (0, 0) reads source (0, 1): the bottom left corner
                // moves to the top left.
                from = {y, h - 1 - x};
                break;
            case KeyImageRotation::Deg180:
                from = {w - 1 - x, h - 1 - y};
                break;
            case KeyImageRotation::Deg270:
                // The opposite quarter turn: with 3 × 2, target (0, 0) reads (2, 0), the top right
                // corner.
                from = {w - 1 - y, x};
                break;
            case KeyImageRotation::Deg0:
                from = {x, y};
                break;
            }
            result.setPixel(x, y, image.pixel(from));
        }
    }
    return result;
}

QImage mirrored(const QImage& image, KeyImageMirror mirror)
{
    const bool swapColumns = mirror == KeyImageMirror::Horizontal || mirror == KeyImageMirror::Both;
    const bool swapRows = mirror == KeyImageMirror::Vertical || mirror == KeyImageMirror::Both;
    if (!swapColumns && !swapRows)
        return image;
    const int w = image.width();
    const int h = image.height();
    QImage result(w, h, image.format());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            result.setPixel(x, y, image.pixel(swapColumns ? w - 1 - x : x, swapRows ? h - 1 - y : y));
    return result;
}

// 8-bit RGB with the colour channels kept as they are, whatever the alpha.
QImage withoutAlpha(const QImage& rgba)
{
    // Reads four bytes per pixel with red, green and blue first, so the input must have that
    // layout; turned and mirrored keep the format they are given.
    QImage result(rgba.width(), rgba.height(), QImage::Format_RGB888);
    for (int y = 0; y < rgba.height(); ++y) {
        // Lines are fetched one by one because QImage pads each to a multiple of four bytes: 61
        // RGB pixels take 183 bytes but occupy 184.
        const uchar* in = rgba.constScanLine(y);
        uchar* out = result.scanLine(y);
        for (int x = 0; x < rgba.width(); ++x) {
            out[3 * x] = in[4 * x];
            out[3 * x + 1] = in[4 * x + 1];
            out[3 * x + 2] = in[4 * x + 2];
        }
    }
    return result;
}

QByteArray encoded(const QImage& image, const char* format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // A negative quality leaves the writer's default in place.
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(image))
        throw TastrelError::image(writer.errorString());
    return bytes;
}

} // namespace

QByteArray convertKeyImage(const KeyImageFormat& format, const QImage& picture)
{
    const QImage resized = lanczosResize(picture, format.width, format.height);
    if (resized.isNull())
        throw TastrelError::image(QStringLiteral("cannot resize a %1 × %2 picture to %3 × %4")
                                      .arg(picture.width())
                                      .arg(picture.height())
                                      .arg(format.width)
                                      .arg(format.height));
    // The turn comes before the mirror, so after a quarter turn a horizontal mirror swaps what
    // were the picture's rows. Width and height in the format are the size before the turn.
    const QImage rgb = withoutAlpha(mirrored(turned(resized, format.rotation), format.mirror));
    switch (format.encoding) {
    case KeyImageEncoding::None:
        return {};
    case KeyImageEncoding::Bmp:
        return encoded(rgb, "bmp", -1);
    case KeyImageEncoding::Jpeg:
        return encoded(rgb, "jpeg", jpegQuality);
    }
    return {};
}

} // namespace tavrin::keypad
