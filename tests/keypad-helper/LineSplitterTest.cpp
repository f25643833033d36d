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
    for (LineQueue::Taken taken = queue.tryTake(); taken.state == LineQueue::State::Line; taken = queue.tryTake())
        lines.append(taken.line);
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

    void theReaderStopsAtALineThatIsNotUtf8()
    {
        QCOMPARE(readThroughPipe("one\nt\xFFo\nthree\n"), (QList<QByteArray>{"one"}));
    }

    void theReaderHandsOverTheLastLineAndCloses()
    {
        QCOMPARE(readThroughPipe("one\r\ntwo"), (QList<QByteArray>{"one", "two"}));
    }
};

TAVRIN_TEST(LineSplitterTest)

#include "LineSplitterTest.moc"
