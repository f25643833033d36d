#include "common/Sha256.h"
#include "tests/support/TestRegistry.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace tavrin;

namespace {

const QByteArray twoBlocks = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";

} // namespace

class Sha256Test : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Messages and digests of FIPS 180-2, appendix B, and the empty message.
    void standardVectors_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QString>("digest");
        QTest::newRow("abc") << QByteArray("abc") << "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
        QTest::newRow("empty") << QByteArray() << "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
        QTest::newRow("448 bits") << twoBlocks << "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1";
        QTest::newRow("a million a") << QByteArray(1000000, 'a')
                                     << "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0";
    }
    void standardVectors()
    {
        QFETCH(QByteArray, message);
        QFETCH(QString, digest);
        QCOMPARE(Sha256::hex(message), digest);
        QCOMPARE(Sha256::hash(message).toHex(), digest.toLatin1());
        Sha256 sha;
        sha.addData(message);
        QCOMPARE(sha.hexResult(), digest);
    }

    // Chunks of 1, 2, 3, … bytes cross the 64-byte blocks at every offset.
    void oddChunks()
    {
        Sha256 sha;
        qsizetype at = 0;
        for (qsizetype size = 1; at < twoBlocks.size(); ++size) {
            sha.addData(QByteArrayView(twoBlocks).sliced(at, std::min(size, twoBlocks.size() - at)));
            at += size;
        }
        QCOMPARE(sha.hexResult(), QStringLiteral("248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"));
    }

    // A result starts the next digest afresh: nothing of the first message is left in the second.
    void resultStartsAgain()
    {
        Sha256 sha;
        sha.addData("abc");
        QCOMPARE(sha.hexResult(), QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
        QCOMPARE(sha.hexResult(), QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
        sha.addData(twoBlocks);
        QCOMPARE(sha.result().toHex(), QByteArray("248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"));
    }

    void randomChunkingsAgree()
    {
        QRandomGenerator random(256);
        for (int round = 0; round < 200; ++round) {
            QByteArray message(qsizetype(random.bounded(5000)), Qt::Uninitialized);
            for (char& byte : message)
                byte = char(random.bounded(256));
            Sha256 sha;
            for (qsizetype at = 0; at < message.size();) {
                const qsizetype size = std::min(qsizetype(random.bounded(200)), message.size() - at);
                sha.addData(QByteArrayView(message).sliced(at, size));
                at += size;
            }
            QCOMPARE(sha.hexResult(), Sha256::hex(message));
        }
    }

    // Each text is written as `toUtf8` writes it alone, so that an unpaired surrogate at the end
    // of one text never joins the start of the next.
    void utf8OfEachText_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("ascii") << "notes"
                               << "alpha";
        QTest::newRow("umlauts and emoji") << QString::fromUtf8("Grüße") << QString::fromUtf8("🙂 ok");
        QTest::newRow("high surrogate at the end, low at the start")
            << QStringLiteral("a") + QChar(0xD83D) << QString(QChar(0xDE42)) + QStringLiteral("b");
        QTest::newRow("high surrogate at the end, ascii next") << QStringLiteral("a") + QChar(0xD83D) << "b";
        QTest::newRow("lone low surrogate") << QString(QChar(0xDC00)) << "";
        QTest::newRow("empty texts") << ""
                                     << "";
    }
    void utf8OfEachText()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        Sha256 sha;
        sha.addUtf8(first);
        sha.addUtf8(second);
        QCOMPARE(sha.hexResult(), Sha256::hex(QByteArray(first.toUtf8() + second.toUtf8())));
    }
};

TAVRIN_TEST(Sha256Test)
#include "Sha256Test.moc"
