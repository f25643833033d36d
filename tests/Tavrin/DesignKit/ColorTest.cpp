/*
 * Checks the colour arithmetic of Color against tables: parsing hex text, measuring contrast,
 * making a colour legible on a background and picking the text colour for a fill. Each _data
 * method fills the rows for the test of the same name, which Qt Test runs once per row. No window
 * is needed and the tests share no state.
 */
#include "Tavrin/DesignKit/Color.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

class ColorTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hex_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        // The fallback: text that is not exactly six hex digits, apart from a leading # and blanks
        // around it, comes back as this purple and not as an invalid colour.
        const QColor purple = Color::systemPurple();
        QTest::newRow("with sign") << u"#1E90FF"_qs << QColor(0x1E, 0x90, 0xFF);
        QTest::newRow("lower case, blanks") << u"  1e90ff \n"_qs << QColor(0x1E, 0x90, 0xFF);
        QTest::newRow("black") << u"000000"_qs << QColor(0, 0, 0);
        QTest::newRow("short form") << u"#fff"_qs << purple;
        QTest::newRow("with alpha") << u"#11223344"_qs << purple;
        QTest::newRow("not hex") << u"#12345g"_qs << purple;
        // This text has six characters, as have 0x1234, +12345 and the one with the accented
        // letter, so a check of the length alone would let them through. Each character has to be
        // a hex digit.
        QTest::newRow("inner blank") << u"12 345"_qs << purple;
        QTest::newRow("0x prefix") << u"0x1234"_qs << purple;
        QTest::newRow("0x before six digits") << u"0x1E90FF"_qs << purple;
        QTest::newRow("sign inside") << u"+12345"_qs << purple;
        QTest::newRow("letter outside ASCII") << u"12345é"_qs << purple;
        QTest::newRow("empty") << QString() << purple;
    }
    void hex()
    {
        QFETCH(QString, text);
        QFETCH(QColor, color);
        const QColor parsed = Color::hex(text);
        QCOMPARE(parsed, color);
        QCOMPARE(parsed.alpha(), 255);
    }

    void contrast_data()
    {
        QTest::addColumn<QColor>("ink");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<double>("ratio");
        // The ratio is (lighter + 0.05) / (darker + 0.05) in relative luminance: white is 1 and
        // black 0, so 1.05 / 0.05 gives 21.
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("either way round") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
        QTest::newRow("same") << QColor(0x80, 0x80, 0x80) << QColor(0x80, 0x80, 0x80) << 1.0;
        // Ink that is not opaque counts as it looks over the background: at alpha 0 only the white
        // is left, and white on white gives 1.
        QTest::newRow("transparent ink is the background") << QColor(0, 0, 0, 0) << QColor(Qt::white) << 1.0;
        QTest::newRow("grey on white") << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
    }
    void contrast()
    {
        QFETCH(QColor, ink);
        QFETCH(QColor, background);
        QFETCH(double, ratio);
        QCOMPARE(std::round(Color::contrast(ink, background) * 100) / 100, ratio);
    }

    void legibleKeepsTheHueAndReachesTheContrast_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QColor>("background");
        const QColor indigo = Color::hex(u"#5856D6"_qs);
        QTest::newRow("indigo on a dark window") << indigo << QColor(53, 53, 53);
        QTest::newRow("grey on a light window") << Color::systemGray() << QColor(239, 239, 239);
        QTest::newRow("green on white") << Color::systemGreen() << QColor(Qt::white);
        QTest::newRow("orange on black") << Color::systemOrange() << QColor(Qt::black);
        // Alpha 77 of 255 is about 30 percent, so this ink looks like a grey of about 113 on 53, a
        // ratio near 2.5. It has to be strengthened to reach 3.
        QTest::newRow("faint white on a dark window") << QColor(252, 252, 252, 77) << QColor(53, 53, 53);
        QTest::newRow("faint black on a light window") << QColor(0, 0, 0, 77) << QColor(239, 239, 239);
    }
    void legibleKeepsTheHueAndReachesTheContrast()
    {
        QFETCH(QColor, color);
        QFETCH(QColor, background);
        const QColor shown = Color::legible(color, background);
        QVERIFY2(Color::contrast(shown, background) >= 3.0, qPrintable(shown.name()));
        // Hue runs from 0 to 1, so 0.01 allows 3.6 degrees for rounding. A colour without a hue
        // gives -1, so the faint white and black must come back without one too.
        QVERIFY(std::abs(shown.hslHueF() - color.hslHueF()) < 0.01);
        // A colour that reads already stays as it is.
        QCOMPARE(Color::legible(shown, background), shown);
    }

    void textOnAFillIsWhiteWhereItReads_data()
    {
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("text");
        QTest::newRow("blue") << Color::systemBlue() << QColor(Qt::white);
        QTest::newRow("red") << Color::systemRed() << QColor(Qt::white);
        // Orange and green are too light for white text, so black is expected on them.
        QTest::newRow("orange") << Color::systemOrange() << QColor(Qt::black);
        QTest::newRow("green") << Color::systemGreen() << QColor(Qt::black);
    }
    void textOnAFillIsWhiteWhereItReads()
    {
        QFETCH(QColor, fill);
        QFETCH(QColor, text);
        QCOMPARE(Color::onFill(fill), text);
    }
};

TAVRIN_TEST(ColorTest)

#include "ColorTest.moc"
