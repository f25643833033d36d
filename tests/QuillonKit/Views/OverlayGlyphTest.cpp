/*
 * Checks that symbol names map to the right glyphs, that the glyphs leave distinct pictures, and
 * that a label paints its glyph or nothing. The name lookup is tested as a plain table, with an
 * empty optional as the answer for an unknown name. The drawing tests paint onto transparent
 * images and count the pixels that gained some opacity, so they need no reference pictures. The
 * label test joins the two halves by passing the result of the lookup straight to the label.
 */
#include "QuillonKit/Views/Overlay/OverlayGlyph.h"
#include "QuillonKit/Views/Overlay/OverlayGlyphLabel.h"
#include "tests/support/TestRegistry.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

using namespace tavrin::quillon;

// QTest can carry a type in a data column only if the meta type system knows it. The optional
// needs its own declaration because the expected glyph may be absent.
Q_DECLARE_METATYPE(tavrin::quillon::OverlayGlyph)
Q_DECLARE_METATYPE(std::optional<tavrin::quillon::OverlayGlyph>)

namespace {

// The canvas starts fully transparent with a margin of 2 around the 36 by 36 glyph, so whatever
// has opacity afterwards was painted by the glyph.
QImage drawn(OverlayGlyph glyph)
{
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    overlayGlyph::paint(painter, QRectF(2, 2, 36, 36), glyph, Qt::black);
    // The painter must be finished before the image is handed back, as an image should not be
    // copied or go away while a painter is active on it.
    painter.end();
    return image;
}

int inked(const QImage& image)
{
    // Any opacity above zero counts, so the faint pixels of a smoothed edge are included.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return count;
}

} // namespace

// The one set of the kit's symbols, as the briefing's rows name theirs and the overlay's cards
// pick theirs.
class OverlayGlyphTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aNameStandsForItsSymbol_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::optional<OverlayGlyph>>("glyph");
        // The briefing's rows, the banner and the reporting line.
        QTest::newRow("seal") << u"checkmark.seal"_qs << std::optional(OverlayGlyph::checkmarkSeal);
        // "checkmark.seal" is the beginning of this name, so a lookup that matched by prefix would
        // mix the two up.
        QTest::newRow("filled seal") << u"checkmark.seal.fill"_qs << std::optional(OverlayGlyph::checkmarkSealFill);
        QTest::newRow("duplicate") << u"doc.on.doc"_qs << std::optional(OverlayGlyph::docOnDoc);
        QTest::newRow("more news") << u"ellipsis"_qs << std::optional(OverlayGlyph::ellipsis);
        QTest::newRow("messages") << u"envelope"_qs << std::optional(OverlayGlyph::envelope);
        QTest::newRow("retests") << u"arrow.clockwise"_qs << std::optional(OverlayGlyph::arrowClockwise);
        QTest::newRow("checklist") << u"checklist"_qs << std::optional(OverlayGlyph::checklist);
        QTest::newRow("report") << u"ladybug"_qs << std::optional(OverlayGlyph::ladybug);
        QTest::newRow("tester") << u"person"_qs << std::optional(OverlayGlyph::person);
        QTest::newRow("row's chevron") << u"chevron.right"_qs << std::optional(OverlayGlyph::chevronRight);
        // The overlay's own.
        QTest::newRow("thumbs up") << u"hand.thumbsup.fill"_qs << std::optional(OverlayGlyph::thumbsUpFill);
        QTest::newRow("half done") << u"circle.lefthalf.filled"_qs << std::optional(OverlayGlyph::circleLeftHalfFilled);
        // Unknown names, close ones included.
        QTest::newRow("empty") << QString() << std::optional<OverlayGlyph>();
        // The match is exact: a capital letter, a missing last letter or a leading space each make
        // the name unknown instead of being corrected.
        QTest::newRow("capitalised") << u"Envelope"_qs << std::optional<OverlayGlyph>();
        QTest::newRow("cut short") << u"checkmark.seal.fil"_qs << std::optional<OverlayGlyph>();
        QTest::newRow("padded") << u" person"_qs << std::optional<OverlayGlyph>();
    }
    void aNameStandsForItsSymbol()
    {
        QFETCH(QString, name);
        QFETCH(std::optional<OverlayGlyph>, glyph);
        // The optionals are compared whole, so an unknown name has to give no glyph at all and not
        // some default one.
        QCOMPARE(overlayGlyph::named(name), glyph);
    }

    // Each of the briefing's symbols draws, and each differently.
    void theBriefingsSymbolsDrawApart()
    {
        const std::vector<OverlayGlyph> glyphs{OverlayGlyph::checkmarkSeal, OverlayGlyph::checkmarkSealFill,
                                               OverlayGlyph::docOnDoc,      OverlayGlyph::ellipsis,
                                               OverlayGlyph::envelope,      OverlayGlyph::checklist,
                                               OverlayGlyph::ladybug,       OverlayGlyph::person};
        std::vector<QImage> images;
        for (const OverlayGlyph glyph : glyphs) {
            images.push_back(drawn(glyph));
            // More than 20 of the 1600 pixels must be inked, which rules out a glyph that draws
            // next to nothing. The message gives the glyph's enum value.
            QVERIFY2(inked(images.back()) > 20, qPrintable(QString::number(int(glyph))));
        }
        // Starting b at a + 1 compares each pair once and never an image with itself: 8 images
        // make 28 comparisons. QImage compares by content, and a failure names the two positions
        // in the list above.
        for (std::size_t a = 0; a < images.size(); ++a)
            for (std::size_t b = a + 1; b < images.size(); ++b)
                QVERIFY2(images[a] != images[b], qPrintable(QString::number(a) + u" and "_qs + QString::number(b)));
    }

    // A label without a symbol keeps its room and paints nothing; with one it paints it.
    void aLabelPaintsItsSymbolOrNothing()
    {
        // "unknown" is not in the table, so this label is built from an empty optional. It must
        // still take the 20 by 20 it was given, so that a row's layout does not shift.
        OverlayGlyphLabel none(overlayGlyph::named(u"unknown"_qs), Qt::black, 20);
        OverlayGlyphLabel envelope(overlayGlyph::named(u"envelope"_qs), Qt::black, 20);
        QCOMPARE(none.size(), QSize(20, 20));
        // The empty render flags leave out the window background and the children. With the
        // default flags the background could be counted as ink, and the label without a symbol
        // would seem to paint.
        const auto picture = [](QWidget& label) {
            QImage image(label.size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            label.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
            return image;
        };
        QCOMPARE(inked(picture(none)), 0);
        QVERIFY(inked(picture(envelope)) > 0);
    }
};

TAVRIN_TEST(OverlayGlyphTest)
#include "OverlayGlyphTest.moc"
