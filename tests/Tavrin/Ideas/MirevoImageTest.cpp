#include "Tavrin/Ideas/MirevoImage.h"
#include "tests/support/TestRegistry.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QtTest>

#include <libheif/heif.h>

using namespace tavrin;

namespace {

QByteArray encoded(const QImage& image, const char* format, QImageIOHandler::Transformations turn = {})
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setTransformation(turn);
    writer.write(image);
    return bytes;
}

// The picture as a phone saves it: HEVC in a HEIF file, written by libheif's encoder.
QByteArray heic(const QImage& picture)
{
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    if (heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code != heif_error_Ok) {
        heif_context_free(context);
        return {};
    }
    heif_image* image = nullptr;
    heif_image_create(picture.width(), picture.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
    heif_image_add_plane(image, heif_channel_interleaved, picture.width(), picture.height(), 8);
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(plane + y * stride, rgb.constScanLine(y), size_t(rgb.width()) * 3);
    heif_context_encode_image(context, image, encoder, nullptr, nullptr);
    heif_encoder_release(encoder);
    heif_image_release(image);
    QByteArray bytes;
    heif_writer writer{1, [](heif_context*, const void* data, size_t size, void* userdata) {
                           static_cast<QByteArray*>(userdata)->append(static_cast<const char*>(data), qsizetype(size));
                           return heif_error{heif_error_Ok, heif_suberror_Unspecified, ""};
                       }};
    heif_context_write(context, &writer, &bytes);
    heif_context_free(context);
    return bytes;
}

QImage decoded(const std::optional<QByteArray>& jpeg)
{
    return jpeg ? QImage::fromData(*jpeg, "JPEG") : QImage();
}

} // namespace

class MirevoImageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aLargePhotoShrinksToTheLongestSide()
    {
        QImage photo(4000, 3000, QImage::Format_RGB32);
        photo.fill(QColor(40, 120, 200));
        const QImage cover = decoded(MirevoImage::jpeg(encoded(photo, "PNG")));
        QCOMPARE(cover.size(), QSize(1536, 1152));
    }

    void aSmallPictureKeepsItsSize()
    {
        QImage small(300, 200, QImage::Format_RGB32);
        small.fill(Qt::red);
        QCOMPARE(decoded(MirevoImage::jpeg(encoded(small, "PNG"))).size(), QSize(300, 200));
    }

    void transparencyTurnsWhite()
    {
        QImage clear(64, 64, QImage::Format_ARGB32);
        clear.fill(Qt::transparent);
        const QColor corner = decoded(MirevoImage::jpeg(encoded(clear, "PNG"))).pixelColor(0, 0);
        QVERIFY2(corner.red() > 245 && corner.green() > 245 && corner.blue() > 245, qPrintable(corner.name()));
    }

    void theOrientationIsApplied()
    {
        QImage wide(300, 200, QImage::Format_RGB32);
        wide.fill(Qt::green);
        const QImage upright = decoded(
            MirevoImage::jpeg(encoded(wide, "JPEG", QImageIOHandler::TransformationRotate90)));
        QCOMPARE(upright.size(), QSize(200, 300));
    }

    void whatIsNoPictureGivesNothing()
    {
        QVERIFY(!MirevoImage::jpeg("not a picture at all"));
        QVERIFY(!MirevoImage::jpeg({}));
        QVERIFY(!MirevoImage::jpegOfFile(u"/nonexistent/cover.png"_qs));
    }

    void heicIsRead()
    {
        QImage photo(1800, 1200, QImage::Format_RGB32);
        photo.fill(QColor(30, 160, 90));
        const QByteArray file = heic(photo);
        if (file.isEmpty())
            QSKIP("libheif has no HEVC encoder here to write the test's picture");
        const QImage cover = decoded(MirevoImage::jpeg(file));
        QCOMPARE(cover.size(), QSize(1536, 1024));
        const QColor middle = cover.pixelColor(768, 512);
        QVERIFY2(middle.green() > 130 && middle.red() < 70, qPrintable(middle.name()));
    }

    void webpIsRead()
    {
        if (!QImageWriter::supportedImageFormats().contains("webp"))
            QSKIP("Qt's WebP plugin is not installed (scripts/install-deps installs it)");
        QImage photo(2000, 1000, QImage::Format_RGB32);
        photo.fill(Qt::blue);
        QCOMPARE(decoded(MirevoImage::jpeg(encoded(photo, "WEBP"))).size(), QSize(1536, 768));
    }
};

TAVRIN_TEST(MirevoImageTest)
#include "MirevoImageTest.moc"
