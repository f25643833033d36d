/*
 * Checks the decoders for mail text with tables of input and expected output: encoded words in
 * headers, bytes in a named charset, base64 and quoted-printable. What they share is leniency:
 * malformed input still gives a result, and none of the rows expects an error. The slots bear the
 * names of the functions they test, so the calls need the full namespace; a bare name would find
 * the slot.
 */
#include "MailKit/MailTextDecoding.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin::mail;

class MailTextDecodingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decodeWords_data()
    {
        QTest::addColumn<QString>("encoded");
        QTest::addColumn<QString>("decoded");
        QTest::newRow("plain") << "Hello =? world"
                               << "Hello =? world";
        // The blank between two neighbouring encoded words is dropped, and the charset name may be
        // written in either case.
        QTest::newRow("two B words joined") << "=?UTF-8?B?R3LDvA==?= =?utf-8?B?w59l?=" << QString::fromUtf8("Grüße");
        QTest::newRow("Q latin-1 between text")
            << "Re: =?ISO-8859-1?Q?K=E4se_und?= Brot" << QString::fromUtf8("Re: Käse und Brot");
        // With an unknown charset the bytes are read as UTF-8 if they are valid, else as Latin-1.
        QTest::newRow("unknown charset, utf-8 bytes") << "=?x-nowhere?B?w6Q=?=" << QString::fromUtf8("ä");
        QTest::newRow("unknown charset, latin-1 bytes") << "=?x-nowhere?Q?=E4?=" << QString::fromUtf8("ä");
        QTest::newRow("character split across words") << "=?utf-8?B?ww==?= =?utf-8?B?pA==?=" << QString::fromUtf8("ä");
        // =C3 and =A4 form one character only together, so the bytes of neighbouring words must be
        // joined before they are decoded.
        QTest::newRow("split across Q words") << "=?utf-8?Q?=C3?=\r\n =?utf-8?Q?=A4x?=" << QString::fromUtf8("äx");
        // Bytes of different charsets cannot be joined, so the first word is decoded on its own.
        QTest::newRow("other charset flushes, blank dropped")
            << "=?utf-8?Q?a?= =?iso-8859-1?Q?=E4?=" << QString::fromUtf8("aä");
        QTest::newRow("windows-1252 euro") << "=?windows-1252?Q?=80?=" << QString::fromUtf8("€");
        QTest::newRow("text between words kept") << "=?utf-8?Q?a?= - =?utf-8?Q?b?="
                                                 << "a - b";
        QTest::newRow("leading blank kept") << "  =?utf-8?Q?a?="
                                            << "  a";
    }
    void decodeWords()
    {
        QFETCH(QString, encoded);
        QFETCH(QString, decoded);
        QCOMPARE(tavrin::mail::decodeWords(encoded), decoded);
    }

    void decodeCharset_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("charset");
        QTest::addColumn<QString>("text");
        QTest::newRow("utf-8") << QByteArray("\xc3\xa4") << "UTF-8" << QString::fromUtf8("ä");
        // Quotes and blanks around the charset name are ignored.
        QTest::newRow("quoted name") << QByteArray("\xe4") << "\"ISO-8859-1\" " << QString::fromUtf8("ä");
        QTest::newRow("koi8-r") << QByteArray("\xf0\xd2\xc9") << "koi8-r" << QString::fromUtf8("При");
        QTest::newRow("bad utf-8 as latin-1") << QByteArray("\xe4") << "utf-8" << QString::fromUtf8("ä");
        // Latin-1 has a character for each byte, so nothing is lost; the leading FF FE is not
        // taken as a byte order mark either.
        QTest::newRow("invalid in charset falls back")
            << QByteArray("\xff\xfe\x41") << "shift_jis" << QString::fromUtf8("ÿþA");
    }
    void decodeCharset()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, charset);
        QFETCH(QString, text);
        QCOMPARE(tavrin::mail::decodeCharset(bytes, charset), text);
    }

    void base64Lenient_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("output");
        QTest::newRow("padded") << QByteArray("aGVsbG8=") << QByteArray("hello");
        QTest::newRow("unpadded") << QByteArray("aGVsbG8") << QByteArray("hello");
        QTest::newRow("line breaks") << QByteArray("aGVs\r\nbG8=") << QByteArray("hello");
        // Two characters left over carry 12 bits: one byte comes out, and four bits are dropped.
        QTest::newRow("dangling single") << QByteArray("aGVsbA") << QByteArray("hell");
        // Three characters left over carry 18 bits, which give two bytes, l and 0x0c.
        QTest::newRow("dangling dropped") << QByteArray("aGVsbAx") << QByteArray("hell\x0c");
        QTest::newRow("empty") << QByteArray() << QByteArray();
    }
    void base64Lenient()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, output);
        QCOMPARE(tavrin::mail::base64Lenient(input), output);
    }

    void quotedPrintable_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("output");
        // Exactly two digits belong to an escape, so the b after =3D stays text.
        QTest::newRow("escapes, lower case") << QByteArray("a=3Db=c3=a4") << QByteArray("a=b\xc3\xa4");
        QTest::newRow("soft break CRLF") << QByteArray("ab=\r\ncd") << QByteArray("abcd");
        QTest::newRow("soft break LF") << QByteArray("ab=\ncd") << QByteArray("abcd");
        QTest::newRow("not hex kept") << QByteArray("a=zz") << QByteArray("a=zz");
        QTest::newRow("one digit at end kept") << QByteArray("a=4") << QByteArray("a=4");
        // The underscore stands for a blank only in encoded words, as in the Latin-1 row of
        // decodeWords_data, not here.
        QTest::newRow("underscore untouched") << QByteArray("a_b") << QByteArray("a_b");
    }
    void quotedPrintable()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, output);
        QCOMPARE(tavrin::mail::quotedPrintable(input), output);
    }
};

TAVRIN_TEST(MailTextDecodingTest)
#include "MailTextDecodingTest.moc"
