/*
 * Checks the table from symbol names to ligatures, and the icons drawn from it. Two helpers do the
 * work: glyphCount shapes a text with the icon font, and iconImage paints a symbol into a small
 * transparent picture whose pixels can be compared. Tests that depend on real glyphs first require
 * the font, so that a missing font is reported as such and not as a wrong icon. A message handler
 * collects warnings for the test of unknown names.
 */
#include "Tavrin/DesignKit/Icons.h"
#include "tests/support/TestRegistry.h"

#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <QtTest>

using namespace tavrin;

namespace {

// How many glyphs the icon font shapes a text into: a ligature the font knows is one glyph.
int glyphCount(const QString& text)
{
    // A name that is no ligature of the font is shaped letter by letter and gives several glyphs,
    // which is how a misspelt entry shows up.
    QTextLayout layout(text, Icons::font(24));
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    // A line can be split into several glyph runs, so the glyphs of all runs are added up.
    int count = 0;
    for (const QGlyphRun& run : layout.glyphRuns())
        count += int(run.glyphIndexes().size());
    return count;
}

QImage iconImage(const QString& symbol)
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; without the fill neither the comparisons nor the alpha
    // checks would be reliable.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    Icons::paint(painter, QRectF(0, 0, 32, 32), symbol, Qt::black);
    return image;
}

// A Qt message handler is a plain function and cannot capture anything, so the list lives outside
// the test.
QStringList warnings;
void keepWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg)
        warnings << message;
}

} // namespace

class IconsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theFontIsInstalled() { QVERIFY2(Icons::fontAvailable(), "scripts/install-deps installs the icon font"); }

    void everyLigatureIsOneGlyphOfTheFont()
    {
        QVERIFY(Icons::fontAvailable());
        QStringList broken;
        // Broken symbols are gathered first, so one failure names all of them. The dereference
        // relies on each known symbol having a ligature.
        for (const QString& symbol : Icons::knownSymbols()) {
            if (glyphCount(*Icons::ligature(symbol)) != 1)
                broken << symbol;
        }
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(u", ")));
        QCOMPARE(glyphCount(Icons::fallbackLigature()), 1);
    }

    void catalogueSymbolsAreKnown_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("ligature");
        QTest::newRow("sun") << u"sun.max"_qs << u"wb_sunny"_qs;
        QTest::newRow("merge verdict") << u"arrow.triangle.merge"_qs << u"call_merge"_qs;
        QTest::newRow("undecided") << u"questionmark.square.dashed"_qs << u"help_center"_qs;
        QTest::newRow("fold chevron") << u"chevron.right"_qs << u"chevron_right"_qs;
        QTest::newRow("nothing running") << u"moon.zzz"_qs << u"nights_stay"_qs;
        QTest::newRow("thought map") << u"map"_qs << u"map"_qs;
    }
    void catalogueSymbolsAreKnown()
    {
        QFETCH(QString, symbol);
        QFETCH(QString, ligature);
        // A missing symbol gives nullopt, which differs from the expected value and fails here
        // without being dereferenced.
        QCOMPARE(Icons::ligature(symbol), std::optional<QString>(ligature));
    }

    // The tester inbox names a symbol on each of its tabs; none may draw the fallback circle.
    void theTesterInboxsTabSymbolsAreDrawn_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::newRow("Mein Testing") << u"chart.bar"_qs;
        QTest::newRow("Meine Reports") << u"ladybug"_qs;
        QTest::newRow("Hinweise") << u"bell"_qs;
    }
    void theTesterInboxsTabSymbolsAreDrawn()
    {
        QFETCH(QString, symbol);
        QVERIFY(Icons::fontAvailable());
        QVERIFY2(Icons::ligature(symbol).has_value(), qPrintable(symbol));
        QVERIFY(*Icons::ligature(symbol) != Icons::fallbackLigature());
        // A name outside the table is drawn as the fallback, so a different picture proves the
        // symbol has its own drawing.
        QVERIFY(iconImage(symbol) != iconImage(u"not.in.the.table"_qs));
    }

    // "ellipsis.circle" is the three dots inside a ring, centred in its box: ink on the ring at
    // each side, none between ring and dots, the middle dot in the centre; "ellipsis" has no ring.
    void theEllipsisCircleDrawsItsRingAroundTheDots()
    {
        QVERIFY(Icons::fontAvailable());
        const QImage circle = iconImage(u"ellipsis.circle"_qs);
        const QImage dots = iconImage(u"ellipsis"_qs);
        // Only pixels more than half opaque count, so faint smoothing at an edge is not taken for
        // ink.
        const auto inked = [](const QImage& image, int x, int y) { return qAlpha(image.pixel(x, y)) > 128; };
        const auto ringAt = [&inked](const QImage& image, int x, int y) {
            // The ring's stroke is a few pixels wide: look across it.
            for (int step = -1; step <= 1; ++step) {
                // The step runs along the radius: for (3, 16) it looks at x 2, 3 and 4, for (16,
                // 28) at y 27, 28 and 29.
                if (inked(image, x + (x == 16 ? 0 : step), y + (y == 16 ? 0 : step)))
                    return true;
            }
            return false;
        };
        for (const QPoint& onRing : {QPoint(3, 16), QPoint(28, 16), QPoint(16, 3), QPoint(16, 28)}) {
            QVERIFY2(ringAt(circle, onRing.x(), onRing.y()), qPrintable(u"%1,%2"_qs.arg(onRing.x()).arg(onRing.y())));
            // The plain dots must leave the same spots empty, which shows that the ink there
            // belongs to the ring.
            QVERIFY(!ringAt(dots, onRing.x(), onRing.y()));
        }
        QVERIFY(inked(circle, 16, 16));
        // These four points lie between ring and centre, left, right, above and below; ink there
        // would mean a filled disc or dots that touch the ring.
        QVERIFY(!inked(circle, 7, 16));
        QVERIFY(!inked(circle, 25, 16));
        QVERIFY(!inked(circle, 16, 10));
        QVERIFY(!inked(circle, 16, 22));
    }

    void anUnknownNameDrawsTheFallbackAndIsLoggedOnce()
    {
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(keepWarnings);
        const QImage unknown = iconImage(u"no.such.symbol"_qs);
        // The second drawing of the same name must add no further warning.
        const QImage again = iconImage(u"no.such.symbol"_qs);
        // The old handler goes back before any check, because a failing check returns at once and
        // would leave the collecting handler installed.
        qInstallMessageHandler(previous);

        QCOMPARE(Icons::ligature(u"no.such.symbol"_qs), std::nullopt);
        QCOMPARE(warnings.size(), 1);
        QVERIFY(warnings.first().contains(u"no.such.symbol"));
        QCOMPARE(unknown, again);
        // This name is drawn after the handler was restored, so its own warning does not reach the
        // list.
        QCOMPARE(unknown, iconImage(u"another.unknown"_qs));
        QVERIFY(unknown != iconImage(u"play.fill"_qs));
        QImage blank(unknown.size(), unknown.format());
        blank.fill(Qt::transparent);
        // Equal pictures alone would also pass if nothing were drawn, so the fallback must differ
        // from an empty image.
        QVERIFY(unknown != blank);
    }
};

TAVRIN_TEST(IconsTest)

#include "IconsTest.moc"
