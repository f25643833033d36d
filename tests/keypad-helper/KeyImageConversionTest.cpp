// Key image conversion: Lanczos-3 resizing, turning and mirroring checked pixel for pixel through
// the lossless BMP encoding, against weights worked out by hand; then the JPEG the keypad gets.

#include "keypad-helper/Tastrel/KeyImageConversion.h"
#include "keypad-helper/Tastrel/KeyImageFormat.h"
#include "tests/keypad-helper/RecordedKeypad.h"

#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::keypad;

namespace {

// One row is enough: with a height of 1 before and after, only the horizontal weights matter, and
// those can be worked out by hand.
QImage greys(const QList<int>& values)
{
    QImage image(int(values.size()), 1, QImage::Format_RGB32);
    for (int x = 0; x < values.size(); ++x)
        image.setPixel(x, 0, qRgb(values[x], values[x], values[x]));
    return image;
}

QList<int> greysOf(const QImage& image)
{
    // Reads red alone, which stands for all three channels because greys() sets them equal.
    QList<int> values;
    for (int x = 0; x < image.width(); ++x)
        values.append(qRed(image.pixel(x, 0)));
    return values;
}

QImage bmpConverted(const QImage& picture, int width, int height, KeyImageRotation rotation = KeyImageRotation::Deg0,
                    KeyImageMirror mirror = KeyImageMirror::None)
{
    // BMP keeps every pixel value, so the tests can compare exactly where JPEG would need a
    // tolerance.
    const QByteArray bytes = convertKeyImage({width, height, rotation, mirror, KeyImageEncoding::Bmp}, picture);
    return QImage::fromData(bytes, "BMP");
}

// Six colours a b c / d e f, one per pixel.
const QRgb a = qRgb(250, 0, 0), b = qRgb(0, 250, 0), c = qRgb(0, 0, 250), d = qRgb(250, 250, 0), e = qRgb(0, 250, 250),
           f = qRgb(250, 0, 250);

QImage ofRows(const QList<QList<QRgb>>& rows)
{
    // The first row sets the width for all, so there must be at least one row, and none may be
    // longer than the first.
    QImage image(int(rows.first().size()), int(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < rows.size(); ++y)
        for (int x = 0; x < rows[y].size(); ++x)
            image.setPixel(x, y, rows[y][x]);
    return image;
}

QList<QList<QRgb>> rowsOf(const QImage& image)
{
    QList<QList<QRgb>> rows;
    for (int y = 0; y < image.height(); ++y) {
        rows.append(QList<QRgb>());
        // Sets the alpha bits, as qRgb() does, so that the comparison depends on the colours only.
        for (int x = 0; x < image.width(); ++x)
            rows.last().append(image.pixel(x, y) | 0xFF000000u);
    }
    return rows;
}

// The 64 values of the first quantisation table (luminance), in the file's zig-zag order.
QList<int> firstQuantisationTable(const QByteArray& jpeg)
{
    // The marker takes two bytes, the segment length two and the byte with precision and table
    // number one, so the values start at offset 5. Without a marker the list stays empty and the
    // comparison fails.
    const qsizetype marker = jpeg.indexOf("\xFF\xDB");
    QList<int> values;
    for (int i = 0; i < 64 && marker >= 0; ++i)
        values.append(uchar(jpeg[marker + 5 + i]));
    return values;
}

QSize declaredSize(const QByteArray& jpeg)
{
    // FF C0 opens the frame header of a baseline JPEG. After marker, length and sample precision
    // the height stands at offset 5 and the width at 7, hence the swapped order in the result.
    // Without the marker the size is invalid and matches nothing.
    const qsizetype marker = jpeg.indexOf("\xFF\xC0");
    if (marker < 0)
        return {};
    const auto word = [&](qsizetype at) { return (uchar(jpeg[at]) << 8) | uchar(jpeg[at + 1]); };
    return {word(marker + 7), word(marker + 5)};
}

bool near(QRgb pixel, QRgb expected, int tolerance)
{
    // Each channel is held to the tolerance on its own, so a large error in one cannot be hidden
    // by the other two.
    return std::abs(qRed(pixel) - qRed(expected)) <= tolerance
        && std::abs(qGreen(pixel) - qGreen(expected)) <= tolerance
        && std::abs(qBlue(pixel) - qBlue(expected)) <= tolerance;
}

} // namespace

// Needed for the column of expected pixel rows in turnsClockwiseAndMirrors_data().
Q_DECLARE_METATYPE(QList<QList<QRgb>>)

class KeyImageConversionTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Lanczos-3: L(x) = sinc(x)·sinc(x/3). Growing 2 → 4 samples at 0.25 and 1.25 source pixels
    // from the centres: L(0.25) = 0.890067, L(1.25) = −0.132871, normalised 1.175476 and
    // −0.175476, so 100·1.175476 − 200·0.175476 = 82.45; the next pixel sits at 0.25 and 0.75:
    // L(0.75) = 0.270190, weights 0.767129 and 0.232871, 123.29. Shrinking 4 → 2 widens the
    // filter by 2: distances 0.25, 0.25, 0.75, 1.25 (halved), weights 0.464187, 0.464187,
    // 0.140911, −0.069296; [0, 100, 200, 100] gives 67.67 and 153.35.
    void resizesWithTheLanczosFilterOfWindowThree_data()
    {
        QTest::addColumn<QList<int>>("source");
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<int>>("expected");
        // The right half mirrors the left: 300 − 123.29 = 176.71 and 300 − 82.45 = 217.55, rounded
        // to 177 and 218.
        QTest::newRow("grown 2 to 4") << QList<int>{100, 200} << 4 << QList<int>{82, 123, 177, 218};
        // 100·0.464187 + 200·0.140911 − 100·0.069296 = 67.67, rounded to 68; 153.35 becomes 153.
        QTest::newRow("shrunk 4 to 2") << QList<int>{0, 100, 200, 100} << 2 << QList<int>{68, 153};
        // Both pixels are equally far from the centre of the result, so each weighs one half: (0 +
        // 254) / 2 = 127.
        QTest::newRow("shrunk 2 to 1: the mean") << QList<int>{0, 254} << 1 << QList<int>{127};
        // Whole-pixel distances fall on the zeros of sinc.
        QTest::newRow("same size: unchanged") << QList<int>{10, 240, 30} << 3 << QList<int>{10, 240, 30};
        // The weights are normalised to a sum of 1, also at the edges where part of the filter
        // falls outside the picture, so a single colour must come out untouched.
        QTest::newRow("even colour stays even") << QList<int>{77, 77, 77, 77, 77} << 3 << QList<int>{77, 77, 77};
    }
    void resizesWithTheLanczosFilterOfWindowThree()
    {
        QFETCH(QList<int>, source);
        QFETCH(int, width);
        QFETCH(QList<int>, expected);
        const QImage result = bmpConverted(greys(source), width, 1);
        QCOMPARE(result.size(), QSize(width, 1));
        QCOMPARE(greysOf(result), expected);
    }

    // A picture of 4 × 1 becomes 2 × 3: halved one way and tripled the other, with no border added
    // and nothing cut off.
    void theAspectRatioIsNotKept() { QCOMPARE(bmpConverted(greys({50, 60, 70, 80}), 2, 3).size(), QSize(2, 3)); }

    void turnsClockwiseAndMirrors_data()
    {
        // The enumerations travel as int, which needs no registration as a column type, and are
        // cast back for the call.
        QTest::addColumn<int>("rotation");
        QTest::addColumn<int>("mirror");
        QTest::addColumn<QList<QList<QRgb>>>("expected");
        const auto row = [](std::initializer_list<QRgb> pixels) { return QList<QRgb>(pixels); };
        QTest::newRow("0") << int(KeyImageRotation::Deg0) << int(KeyImageMirror::None)
                           << QList<QList<QRgb>>{row({a, b, c}), row({d, e, f})};
        // The left column a, d becomes the top row d, a, and 3 × 2 pixels become 2 × 3.
        QTest::newRow("90") << int(KeyImageRotation::Deg90) << int(KeyImageMirror::None)
                            << QList<QList<QRgb>>{row({d, a}), row({e, b}), row({f, c})};
        QTest::newRow("180") << int(KeyImageRotation::Deg180) << int(KeyImageMirror::None)
                             << QList<QList<QRgb>>{row({f, e, d}), row({c, b, a})};
        QTest::newRow("270") << int(KeyImageRotation::Deg270) << int(KeyImageMirror::None)
                             << QList<QList<QRgb>>{row({c, f}), row({b, e}), row({a, d})};
        QTest::newRow("horizontal") << int(KeyImageRotation::Deg0) << int(KeyImageMirror::Horizontal)
                                    << QList<QList<QRgb>>{row({c, b, a}), row({f, e, d})};
        QTest::newRow("vertical") << int(KeyImageRotation::Deg0) << int(KeyImageMirror::Vertical)
                                  << QList<QList<QRgb>>{row({d, e, f}), row({a, b, c})};
        QTest::newRow("both") << int(KeyImageRotation::Deg0) << int(KeyImageMirror::Both)
                              << QList<QList<QRgb>>{row({f, e, d}), row({c, b, a})};
        // This row fixes the order of the two steps. Turning gives d a / e b / f c, and mirroring
        // that gives a d / b e / c f; mirrored first and then turned, it would be f c / e b / d a.
        QTest::newRow("90, then horizontal") << int(KeyImageRotation::Deg90) << int(KeyImageMirror::Horizontal)
                                             << QList<QList<QRgb>>{row({a, d}), row({b, e}), row({c, f})};
    }
    void turnsClockwiseAndMirrors()
    {
        QFETCH(int, rotation);
        QFETCH(int, mirror);
        QFETCH(QList<QList<QRgb>>, expected);
        const QImage source = ofRows({{a, b, c}, {d, e, f}});
        // The format asks for the size the source already has, so no resizing blurs the colours.
        // The quarter turns still come out as 2 × 3, so width and height are meant before the
        // turn.
        QCOMPARE(rowsOf(bmpConverted(source, 3, 2, KeyImageRotation(rotation), KeyImageMirror(mirror))), expected);
    }

    void alphaIsDroppedNotBlended()
    {
        QImage clear(1, 1, QImage::Format_ARGB32);
        // Fully transparent, yet Format_ARGB32 keeps the colour beside the alpha unmultiplied.
        // Blending would give the background colour instead of 200, 100, 50.
        clear.setPixel(0, 0, qRgba(200, 100, 50, 0));
        QCOMPARE(rowsOf(bmpConverted(clear, 1, 1)), (QList<QList<QRgb>>{{qRgb(200, 100, 50)}}));
    }

    void noEncodingGivesNoBytes()
    {
        // Size and rotation are valid, so the missing encoding alone is what leads to the empty
        // result.
        QVERIFY(convertKeyImage({60, 60, KeyImageRotation::Deg90, KeyImageMirror::None, KeyImageEncoding::None},
                                test::filled(8, 8, Qt::white))
                    .isEmpty());
    }

    // libjpeg scales its base tables by 200 − 2·q percent: at quality 90 by 20 %, so the
    // luminance table's first values 16 11 12 14 12 10 16 14 become (16·20 + 50) / 100 = 3,
    // 2, 2, 3, 2, 2, 3, 3.
    void theKeyGetsAJpegOfQualityNinety()
    {
        const QByteArray jpeg = convertKeyImage(n3KeyFormat, test::filled(120, 80, Qt::gray));
        // FF D8 is the marker every JPEG file starts with.
        QVERIFY(jpeg.startsWith("\xFF\xD8"));
        QCOMPARE(firstQuantisationTable(jpeg).mid(0, 8), (QList<int>{3, 2, 2, 3, 2, 2, 3, 3}));
        // The size is read from the file's header, so the bytes are checked without relying on a
        // decoder.
        QCOMPARE(declaredSize(jpeg), QSize(60, 60));
    }

    // Left half red, right half blue, stretched to 60 × 60 and turned a quarter clockwise: the
    // left edge comes to the top.
    void aWidePictureIsStretchedThenTurned()
    {
        QImage wide(120, 80, QImage::Format_RGB32);
        wide.fill(Qt::blue);
        // Paints the columns 0 to 59 of 120 red, which leaves the border between the colours
        // exactly in the middle.
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 60; ++x)
                wide.setPixel(x, y, qRgb(255, 0, 0));
        const QByteArray png = test::pngBytes(wide);
        const QImage key = QImage::fromData(convertKeyImage(n3KeyFormat, QImage::fromData(png, "PNG")), "JPEG");
        QCOMPARE(key.size(), QSize(60, 60));
        // Without the turn this point would lie on the border between the colours and the one
        // below would be red; turned the other way, blue would be on top. The tolerance of 24
        // allows for JPEG losses.
        QVERIFY(near(key.pixel(30, 10), qRgb(255, 0, 0), 24));
        QVERIFY(near(key.pixel(10, 50), qRgb(0, 0, 255), 24));
    }

    void equalPicturesGiveEqualBytes()
    {
        const QImage source = ofRows({{a, b, c}, {d, e, f}});
        // copy() gives the second picture its own pixel memory, so the equal bytes have to come
        // from equal content and not from shared data.
        QCOMPARE(convertKeyImage(n3KeyFormat, source), convertKeyImage(n3KeyFormat, source.copy()));
    }
};

TAVRIN_TEST(KeyImageConversionTest)

#include "KeyImageConversionTest.moc"
