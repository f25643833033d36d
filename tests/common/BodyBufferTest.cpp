/*
 * Checks BodyBuffer from two sides: a table of small caps compares what each append returns, the
 * bytes kept and the room left, and a second test compares the process's resident memory before,
 * during and after a buffer's life.
 */
#include "common/BodyBuffer.h"
#include "tests/support/ProcessMemory.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

// The body buffer takes pieces up to its cap and hands back exactly what it took.
class BodyBufferTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void piecesAreTakenUpToTheCap_data()
    {
        QTest::addColumn<qint64>("cap");
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<QList<qint64>>("taken");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("within the cap") << qint64(8) << QList<QByteArray>{"ab", "cde"} << QList<qint64>{2, 3}
                                        << QByteArray("abcde");
        QTest::newRow("exactly the cap") << qint64(4) << QList<QByteArray>{"ab", "cd", "e"} << QList<qint64>{2, 2, 0}
                                         << QByteArray("abcd");
        // With a cap of 5, "abc" leaves room for 2, so "defg" is taken as "de" and append returns
        // 2; "h" then gets 0.
        QTest::newRow("a piece across the cap")
            << qint64(5) << QList<QByteArray>{"abc", "defg", "h"} << QList<qint64>{3, 2, 0} << QByteArray("abcde");
        QTest::newRow("one-byte pieces") << qint64(3) << QList<QByteArray>{"a", "b", "c", "d"}
                                         << QList<qint64>{1, 1, 1, 0} << QByteArray("abc");
        QTest::newRow("a cap of nothing") << qint64(0) << QList<QByteArray>{"a"} << QList<qint64>{0} << QByteArray();
        QTest::newRow("nothing came") << qint64(16) << QList<QByteArray>{} << QList<qint64>{} << QByteArray();
    }
    void piecesAreTakenUpToTheCap()
    {
        QFETCH(qint64, cap);
        QFETCH(QList<QByteArray>, pieces);
        BodyBuffer buffer(cap);
        QVERIFY(buffer.reserved());
        QList<qint64> taken;
        for (const QByteArray& piece : pieces)
            taken << buffer.append(piece.constData(), piece.size());
        QTEST(taken, "taken");
        QTEST(buffer.bytes(), "bytes");
        QCOMPARE(buffer.size(), buffer.bytes().size());
        QCOMPARE(buffer.room(), cap - buffer.size());
    }

    // A cap far past what is written costs only what is written, and all of it goes with the buffer.
    void theMemoryIsWhatIsWrittenWhileTheBufferLives()
    {
        constexpr qint64 cap = qint64(256) << 20;
        constexpr qint64 written = qint64(64) << 20;
        const qint64 before = test::ownResidentBytes();
        qint64 holding = 0;
        {
            BodyBuffer buffer(cap);
            QVERIFY(buffer.reserved());
            // Reserving 256 MiB may add less than 16 MiB here, a quarter of the 64 MiB written
            // below.
            QVERIFY(test::ownResidentBytes() - before < written / 4);
            const QByteArray piece(1 << 20, 'x');
            // 64 pieces of 1 MiB stay under the cap, so each must be taken whole.
            while (buffer.size() < written)
                QCOMPARE(buffer.append(piece.constData(), piece.size()), piece.size());
            // Read inside the block, while the buffer still lives; the closing brace destroys it
            // and the piece before `left` is read.
            holding = test::ownResidentBytes() - before;
        }
        const qint64 left = test::ownResidentBytes() - before;
        // A first reading of 0 fails as well, since the differences would then prove nothing.
        // `holding` also counts the 1 MiB piece, so it may lie somewhat above `written`.
        QVERIFY2(before > 0 && holding >= written && left < written / 4,
                 qPrintable(u"%1 MiB held, %2 MiB left"_qs.arg(holding >> 20).arg(left >> 20)));
    }
};

TAVRIN_TEST(BodyBufferTest)
#include "BodyBufferTest.moc"
