/*
 * Checks the two steps that turn the helper's raw output into messages. N3LineBuffer takes chunks
 * cut at any byte and gives back the lines completed so far, and N3HelperLine::parse reads one
 * such line or yields nothing. Both steps have a table, and one test runs them together on a
 * letter split between chunks.
 */
#include "Tavrin/Display/Keypad/N3HelperLine.h"
#include "Tavrin/Display/Keypad/N3LineBuffer.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

// The helper's output: cut into lines on bytes, then each line read.
class N3HelperLinesTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void chunksBecomeWholeLines_data()
    {
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<QList<QByteArray>>("lines");
        // Bytes still held back because no line feed has followed them yet.
        QTest::addColumn<qsizetype>("pending");
        QTest::newRow("two lines in one chunk")
            << QList<QByteArray>{"a\nb\n"} << QList<QByteArray>{"a", "b"} << qsizetype(0);
        // The first chunk completes nothing. The second finishes the line and leaves "rest", 4
        // bytes, for a later chunk.
        QTest::newRow("a line over two chunks") << QList<QByteArray>{"{\"ty", "pe\":1}\nrest"}
                                                << QList<QByteArray>{"{\"ty"
                                                                     "pe\":1}"}
                                                << qsizetype(4);
        QTest::newRow("no line feed") << QList<QByteArray>{"waiting"} << QList<QByteArray>{} << qsizetype(7);
        // "é" is C3 A9: cut between its bytes, the line still holds it whole.
        QTest::newRow("a character cut between chunks")
            << QList<QByteArray>{"caf\xC3", "\xA9\n"} << QList<QByteArray>{"caf\xC3\xA9"} << qsizetype(0);
        // An empty line is passed on rather than swallowed; it is the parser that drops it, in its
        // own "empty" row.
        QTest::newRow("an empty line") << QList<QByteArray>{"\n"} << QList<QByteArray>{""} << qsizetype(0);
        // The first chunk reaches maxLine without a line feed. The "yy" still belongs to that line
        // and is dropped with it, so reading resumes after the feed, at "next", and nothing stays
        // pending.
        QTest::newRow("an overlong line is dropped to its end")
            << QList<QByteArray>{QByteArray(N3LineBuffer::maxLine, 'x'), "yy\nnext\n"} << QList<QByteArray>{"next"}
            << qsizetype(0);
    }
    void chunksBecomeWholeLines()
    {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(QList<QByteArray>, lines);
        QFETCH(qsizetype, pending);
        N3LineBuffer buffer;
        QList<QByteArray> got;
        for (const QByteArray& chunk : chunks)
            got += buffer.add(chunk);
        QCOMPARE(got, lines);
        QCOMPARE(buffer.pending(), pending);
    }

    void aCharacterCutBetweenChunksReadsWhole()
    {
        N3LineBuffer buffer;
        // "ä" is C3 A4, and the chunk ends between the two bytes. Decoding chunk by chunk would
        // spoil the letter, so the bytes are joined before the text is read.
        QList<QByteArray> got = buffer.add("{\"type\":\"error\",\"message\":\"Ger\xC3");
        got += buffer.add("\xA4t fehlt\"}\n");
        QCOMPARE(got.size(), 1);
        const std::optional<N3HelperLine> line = N3HelperLine::parse(got.front());
        QVERIFY(line);
        QCOMPARE(line->message, QStringLiteral("Gerät fehlt"));
    }

    void linesAreReadOrDropped_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("read"); // type|message|kind|index|gesture, empty: dropped
        QTest::newRow("connected") << QByteArray(R"({"type":"connected"})") << "connected||||";
        QTest::newRow("rendered") << QByteArray(R"({"type":"rendered"})") << "rendered||||";
        QTest::newRow("error") << QByteArray(R"({"type":"error","message":"N3 not found"})") << "error|N3 not found|||";
        QTest::newRow("input") << QByteArray(R"({"type":"input","kind":"dial","index":2,"gesture":"left"})")
                               << "input||dial|2|left";
        QTest::newRow("empty") << QByteArray() << "";
        // The line must hold an object; an array is dropped even when the object inside it would
        // be read.
        QTest::newRow("array") << QByteArray(R"([{"type":"connected"}])") << "";
        QTest::newRow("garbage") << QByteArray("\xFF\xFE{not json") << "";
        QTest::newRow("type not a string") << QByteArray(R"({"type":1})") << "";
        QTest::newRow("another type") << QByteArray(R"({"type":"hello"})") << "";
        // An input is read only with its fields present and of the right type: an index given as
        // text is refused, not converted.
        QTest::newRow("input without gesture") << QByteArray(R"({"type":"input","kind":"lcd","index":1})") << "";
        QTest::newRow("index as text") << QByteArray(R"({"type":"input","kind":"lcd","index":"1","gesture":"press"})")
                                       << "";
        QTest::newRow("fractional index")
            << QByteArray(R"({"type":"input","kind":"lcd","index":1.5,"gesture":"press"})") << "";
        // 1e12 is a whole number but lies above 2147483647, the largest 32-bit int, so the line is
        // dropped instead of wrapping to some other key.
        QTest::newRow("index beyond int")
            << QByteArray(R"({"type":"input","kind":"lcd","index":1e12,"gesture":"press"})") << "";
    }
    void linesAreReadOrDropped()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, read);
        const std::optional<N3HelperLine> parsed = N3HelperLine::parse(line);
        // Ends the test here, since a dropped line has no value for the comparison below to read.
        if (read.isEmpty()) {
            QVERIFY(!parsed);
            return;
        }
        QVERIFY(parsed);
        // Indexed by the enum's number, so the names must stand in the order of
        // N3HelperLine::Type.
        const char* types[] = {"connected", "rendered", "error", "input"};
        // The index is printed for inputs alone; other lines would otherwise show a number they
        // never carried. An input has no message, hence the two bars in "input||dial|2|left".
        QCOMPARE(QStringList({QString::fromLatin1(types[int(parsed->type)]), parsed->message, parsed->kind,
                              parsed->type == N3HelperLine::Type::input ? QString::number(parsed->index) : QString(),
                              parsed->gesture})
                     .join(u'|'),
                 read);
    }
};

TAVRIN_TEST(N3HelperLinesTest)
#include "N3HelperLinesTest.moc"
