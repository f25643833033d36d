// Outside input cut into lines of at most a cap, however it arrives in chunks.

#include "common/BoundedLines.h"

#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

// dropping and throughLastLineFeed are taken before finish(), dropped after it, so the three don't
// describe the same moment.
struct Split {
    QList<QByteArray> lines;
    qint64 dropped = 0;
    qint64 throughLastLineFeed = 0;
    bool dropping = false;
};

// What a reader with a cap of 4 bytes gives for `input` in chunks of `chunk` bytes.
Split split(const QByteArray& input, qsizetype chunk, BoundedLines::Start start = BoundedLines::Start::atLineStart)
{
    BoundedLines reader(4, start);
    Split result;
    // sliced() must stay within the array, so the last chunk shrinks to what is left: 9 bytes in
    // chunks of 7 are fed as 7 and 2.
    for (qsizetype at = 0; at < input.size(); at += chunk)
        reader.feed(QByteArrayView(input).sliced(at, std::min(chunk, input.size() - at)),
                    [&](QByteArrayView line) { result.lines.append(line.toByteArray()); });
    // Read ahead of finish(), to show where the reader stands in mid-input: after "ab\n" and 100
    // bytes of x it is still dropping.
    result.dropping = reader.dropping();
    result.throughLastLineFeed = reader.throughLastLineFeed();
    // A last line without its line feed comes only from here, as "cd" does in "ab\ncd".
    if (const std::optional<QByteArray> last = reader.finish())
        result.lines.append(*last);
    result.dropped = reader.dropped();
    return result;
}

} // namespace

class BoundedLinesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cutsAtTheCap_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<bool>("insideLine");
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::addColumn<qint64>("dropped");
        QTest::addColumn<bool>("dropping");
        QTest::addColumn<qint64>("throughLastLineFeed");
        using L = QList<QByteArray>;
        QTest::newRow("lines at the cap")
            << QByteArray("abcd\n\nef\n") << false << L{"abcd", "", "ef"} << qint64(0) << false << qint64(9);
        // Lines are counted, not bytes: "abcde" is one byte over the cap of 4 and adds 1 to
        // dropped.
        QTest::newRow("one past the cap, between lines")
            << QByteArray("ab\nabcde\ncd\n") << false << L{"ab", "cd"} << qint64(1) << false << qint64(12);
        // "abcd\r" makes five bytes, so the line is dropped although its text alone would fit.
        QTest::newRow("a carriage return counts")
            << QByteArray("abcd\r\nx\n") << false << L{"x"} << qint64(1) << false << qint64(8);
        QTest::newRow("far past, never ended")
            << QByteArray("ab\n") + QByteArray(100, 'x') << false << L{"ab"} << qint64(1) << true << qint64(3);
        QTest::newRow("last line without line feed")
            << QByteArray("ab\ncd") << false << L{"ab", "cd"} << qint64(0) << false << qint64(3);
        QTest::newRow("two too long") << QByteArray("abcdef\nghijkl\nm\n") << false << L{"m"} << qint64(2) << false
                                      << qint64(16);
        // "bc" is the rest of a line given up earlier: it is neither handed over nor counted
        // again, and lines start anew after its line feed.
        QTest::newRow("resumed inside a dropped line")
            << QByteArray("bc\nde\n") << true << L{"de"} << qint64(0) << false << qint64(6);
        QTest::newRow("resumed inside, still going")
            << QByteArray("bcdefg") << true << L{} << qint64(0) << true << qint64(0);
    }
    void cutsAtTheCap()
    {
        QFETCH(QByteArray, input);
        QFETCH(bool, insideLine);
        QFETCH(QList<QByteArray>, lines);
        QFETCH(qint64, dropped);
        QFETCH(bool, dropping);
        QFETCH(qint64, throughLastLineFeed);
        const auto start = insideLine ? BoundedLines::Start::insideLine : BoundedLines::Start::atLineStart;
        // The results must not depend on where chunks end. Each row's input needs at least one
        // byte, since a chunk size of 0 would keep split() from advancing.
        for (qsizetype chunk : {qsizetype(1), qsizetype(2), qsizetype(3), qsizetype(7), input.size()}) {
            const Split got = split(input, chunk, start);
            QCOMPARE(got.lines, lines);
            QCOMPARE(got.dropped, dropped);
            QCOMPARE(got.dropping, dropping);
            QCOMPARE(got.throughLastLineFeed, throughLastLineFeed);
        }
    }
};

TAVRIN_TEST(BoundedLinesTest)

#include "BoundedLinesTest.moc"
