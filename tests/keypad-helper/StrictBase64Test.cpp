// The frame's Base64: only the canonical, padded, standard form is accepted.

#include "keypad-helper/src/StrictBase64.h"
#include "keypad-helper/src/HelperError.h"

#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::keypad;

// Each refusal is checked by its full message, so the rows also fix which check comes first and
// which offset is reported, counted from 0.
class StrictBase64Test : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void decodesTheCanonicalForm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("empty") << QString() << QByteArray();
        QTest::newRow("one byte") << QStringLiteral("TQ==") << QByteArray("M");
        QTest::newRow("two bytes") << QStringLiteral("TWE=") << QByteArray("Ma");
        QTest::newRow("three bytes") << QStringLiteral("TWFu") << QByteArray("Man");
        // These two symbols stand for 62 and 63, so the four groups 111110 111111 111110 111111
        // regroup into FB FF BF.
        QTest::newRow("plus and slash") << QStringLiteral("+/+/") << QByteArray("\xFB\xFF\xBF");
        QTest::newRow("zero bytes") << QStringLiteral("AAAA") << QByteArray(3, '\0');
    }
    void decodesTheCanonicalForm()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, expected);
        QCOMPARE(decodeStrictBase64(text), expected);
    }

    void refusesEverythingElse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("padding left out")
            << QStringLiteral("TWE") << QStringLiteral("Invalid Base64: length 3 is not a multiple of 4");
        // One byte takes 8 of the 12 bits in two symbols. Q is 010000 and leaves four zero bits,
        // while R is 010001 and leaves 0001, so "TR==" would be a second spelling of "M".
        QTest::newRow("unused bits set") << QStringLiteral("TR==")
                                         << QStringLiteral("Invalid Base64: non-zero trailing bits at offset 1");
        // Two bytes leave two spare bits in the third symbol: E ends in 00, F in 01.
        QTest::newRow("unused bits set, one pad")
            << QStringLiteral("TWF=") << QStringLiteral("Invalid Base64: non-zero trailing bits at offset 2");
        // The length is checked before the symbols, so the line break itself is not what gets
        // reported.
        QTest::newRow("line break") << QStringLiteral("TW\nFu")
                                    << QStringLiteral("Invalid Base64: length 5 is not a multiple of 4");
        QTest::newRow("space") << QStringLiteral("TW u")
                               << QStringLiteral("Invalid Base64: invalid symbol at offset 2");
        QTest::newRow("URL alphabet") << QStringLiteral("TW-_")
                                      << QStringLiteral("Invalid Base64: invalid symbol at offset 2");
        QTest::newRow("padding inside") << QStringLiteral("TQ==TWFu")
                                        << QStringLiteral("Invalid Base64: padding before the end at offset 2");
        // A last group may end in one or two pads; the first of three already stands too early.
        QTest::newRow("three pads") << QStringLiteral("T===")
                                    << QStringLiteral("Invalid Base64: padding before the end at offset 1");
        // Ä is one QString character, so the length is 4 and passes; counted in UTF-8 bytes it
        // would be 5.
        QTest::newRow("non-ASCII") << QStringLiteral("TWÄu")
                                   << QStringLiteral("Invalid Base64: invalid symbol at offset 2");
    }
    void refusesEverythingElse()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        try {
            decodeStrictBase64(text);
            QFAIL("decoded");
        } catch (const HelperError& error) {
            QCOMPARE(QString::fromUtf8(error.what()), message);
        }
    }
};

TAVRIN_TEST(StrictBase64Test)

#include "StrictBase64Test.moc"
