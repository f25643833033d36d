// Standard input cut into lines on bytes, however the pipe splits it.

#include "keypad-helper/src/LineSplitter.h"
#include "keypad-helper/src/LineQueue.h"
#include "keypad-helper/src/LineReader.h"

#include "tests/support/TestRegistry.h"

#include <QtTest>

#include <unistd.h>

using namespace tavrin;
using namespace tavrin::keypad;

namespace {

// Every line `input` gives when it arrives in chunks of `chunk` bytes.
QList<QByteArray> splitInChunks(const QByteArray& input, int chunk)
{
    LineSplitter splitter;
    QList<QByteArray> lines;
    for (qsizetype at = 0; at < input.size(); at += chunk)
        lines += splitter.feed(input.mid(at, chunk));
    if (const std::optional<QByteArray> last = splitter.finish())
        lines.append(*last);
    return lines;
}

// How the last reading ended: the take after its lines.
LineQueue::Taken lastEnding;

// What the reader queues from `input` on a pipe, taken until the queue closes.
QList<QByteArray> readThroughPipe(const QByteArray& input)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return {};
    [[maybe_unused]] const ssize_t written = ::write(ends[1], input.constData(), std::size_t(input.size()));
    ::close(ends[1]);
    LineQueue queue;
    QList<QByteArray> lines;
    // Nobody takes from the queue while the reader runs here: the inputs give at most the 2
    // lines it has room for.
    readLines(ends[0], queue);
    ::close(ends[0]);
    LineQueue::Taken taken = queue.tryTake();
    for (; taken.state == LineQueue::State::Line; taken = queue.tryTake())
        lines.append(taken.line);
    lastEnding = taken;
    return lines;
}

} // namespace

class LineSplitterTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cutsOnLineFeeds_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QList<QByteArray>>("expected");
        QTest::newRow("two lines") << QByteArray("one\ntwo\n") << QList<QByteArray>{"one", "two"};
        QTest::newRow("carriage return dropped") << QByteArray("one\r\ntwo\r\n") << QList<QByteArray>{"one", "two"};
        QTest::newRow("inner carriage return kept") << QByteArray("o\rne\n") << QList<QByteArray>{"o\rne"};
        QTest::newRow("last line without line feed") << QByteArray("one\ntwo") << QList<QByteArray>{"one", "two"};
        QTest::newRow("empty lines") << QByteArray("\n\n") << QList<QByteArray>{"", ""};
        QTest::newRow("multi-byte character")
            << QByteArray("\xC3\xA4\xE2\x82\xAC\n") << QList<QByteArray>{"\xC3\xA4\xE2\x82\xAC"};
    }
    void cutsOnLineFeeds()
    {
        QFETCH(QByteArray, input);
        QFETCH(QList<QByteArray>, expected);
        for (int chunk : {1, 2, 3, 5, 64})
            QCOMPARE(splitInChunks(input, chunk), expected);
    }

    // A line past the cap is dropped up to its line feed, however it arrives; one at the cap is
    // kept whole.
    void aLinePastTheCapIsDropped_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QList<QByteArray>>("expected");
        const QByteArray atCap(LineSplitter::maxLine, 'a');
        QTest::newRow("one past, between lines") << "one\n" + atCap + "b\ntwo\n" << QList<QByteArray>{"one", "two"};
        QTest::newRow("at the cap, with a carriage return") << atCap + "\r\ntwo\n" << QList<QByteArray>{atCap, "two"};
        QTest::newRow("one past, at the end without line feed") << "one\n" + atCap + "b" << QList<QByteArray>{"one"};
        QTest::newRow("three times the cap") << QByteArray(3 * LineSplitter::maxLine, 'c') + "\nthree\n"
                                             << QList<QByteArray>{"three"};
    }
    void aLinePastTheCapIsDropped()
    {
        QFETCH(QByteArray, input);
        QFETCH(QList<QByteArray>, expected);
        for (int chunk : {64 * 1024, 1000003, int(input.size())})
            QCOMPARE(splitInChunks(input, chunk), expected);
    }

    // The reader stops at a line that is not UTF-8, and says so once the lines before it are taken.
    void theReaderStopsAtALineThatIsNotUtf8()
    {
        QCOMPARE(readThroughPipe("one\nt\xFFo\nthree\n"), (QList<QByteArray>{"one"}));
        QCOMPARE(lastEnding.state, LineQueue::State::Failed);
        QCOMPARE(lastEnding.line, QByteArray("input is not UTF-8"));
        readThroughPipe("one\ntwo");
        QCOMPARE(lastEnding.state, LineQueue::State::Closed);
    }

    void theReaderHandsOverTheLastLineAndCloses()
    {
        QCOMPARE(readThroughPipe("one\r\ntwo"), (QList<QByteArray>{"one", "two"}));
    }
};

TAVRIN_TEST(LineSplitterTest)

#include "LineSplitterTest.moc"
