/*
 * Checks that decoding bytes or a file as UTF-8 gives text for well-formed input and an empty
 * result for anything else. The byte rows run one by one through decode(), while readFile() writes
 * its own files to the test home.
 */
#include "common/Utf8.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

class Utf8Test : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QByteArray("plain") << true << "plain";
        // Split because a hex escape takes in every hex digit after it: "\x9fe" would be one
        // escape, too large for a char.
        QTest::newRow("umlauts") << QByteArray("Gr\xc3\xbc\xc3\x9f"
                                               "e")
                                 << true << QString::fromUtf8("Grüße");
        QTest::newRow("byte-order mark dropped") << QByteArray("\xef\xbb\xbfhi") << true << "hi";
        QTest::newRow("empty") << QByteArray() << true << "";
        QTest::newRow("latin-1 byte") << QByteArray("caf\xe9") << false << "";
        // E2 opens a three-byte sequence, but only two bytes are there.
        QTest::newRow("truncated at the end") << QByteArray("ok \xe2\x82") << false << "";
        QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << false << "";
    }
    void decode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valid);
        QFETCH(QString, text);
        const auto decoded = utf8::decode(bytes);
        QCOMPARE(decoded.has_value(), valid);
        // A mismatch above has already returned, so the dereference meets a value; the text of
        // invalid rows is not compared.
        if (valid)
            QCOMPARE(*decoded, text);
    }

    void readFile()
    {
        const QString good = test::homeDir() + "/good.txt";
        const QString bad = test::homeDir() + "/bad.txt";
        test::writeFile(good, "eins\nzwei \xe2\x82\xac\n");
        // FF occurs nowhere in UTF-8, so this one byte rejects the whole file, valid first line
        // included.
        test::writeFile(bad, "eins\n\xff\n");
        const auto text = utf8::readFile(good);
        QVERIFY(text.has_value());
        QCOMPARE(*text, QString::fromUtf8("eins\nzwei €\n"));
        QVERIFY(!utf8::readFile(bad));
        QVERIFY(!utf8::readFile(test::homeDir() + "/missing.txt"));
        QVERIFY(!utf8::readFile(test::homeDir())); // a folder is no file
    }
};

TAVRIN_TEST(Utf8Test)
#include "Utf8Test.moc"
