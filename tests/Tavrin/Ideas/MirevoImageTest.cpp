#include "Tavrin/Ideas/MirevoImage.h"
#include "tests/support/TestRegistry.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QtTest>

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
