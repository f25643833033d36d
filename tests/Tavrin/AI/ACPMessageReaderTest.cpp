/*
 * Checks how ACPMessageReader turns a byte stream into JSON objects, and how
 * ACPMessages::requestId reads an answer's id. The reader tests share one cycle: append some
 * bytes, then call next while hasLine holds, keeping the messages that came out. Table rows supply
 * streams and expected messages, and the same stream is cut at several sizes because the result
 * must not depend on where the cuts fall.
 */
#include "Tavrin/AI/ACPMessageReader.h"
#include "Tavrin/AI/ACPMessages.h"
#include "tests/support/TestRegistry.h"

#include <QJsonDocument>
#include <QtTest>

#include <limits>
#include <optional>

using namespace tavrin;

namespace {

// The messages read from `stream` fed in chunks of `chunk` bytes, each as compact JSON.
QStringList messagesOf(const QByteArray& stream, qsizetype chunk)
{
    ACPMessageReader reader;
    QStringList messages;
    // `chunk` must be above zero or the loop never advances. The last piece may be shorter, since
    // mid stops at the end of the stream.
    for (qsizetype at = 0; at < stream.size(); at += chunk) {
        reader.append(stream.mid(at, chunk));
        // One chunk can finish several lines, so the reader is drained before more is appended.
        // The loop asks hasLine and not next, because next gives nothing for a line that is no
        // JSON object and good lines may still follow it.
        while (reader.hasLine()) {
            if (const auto message = reader.next())
                messages << QString::fromUtf8(QJsonDocument(*message).toJson(QJsonDocument::Compact));
        }
    }
    return messages;
}

} // namespace

class ACPMessageReaderTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void linesInAnyChunks_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("two lines") << QByteArray("{\"id\":1}\n{\"id\":2}\n")
                                   << QStringList{u"{\"id\":1}"_qs, u"{\"id\":2}"_qs};
        QTest::newRow("a line without its line feed waits")
            << QByteArray("{\"id\":1}\n{\"id\":2}") << QStringList{u"{\"id\":1}"_qs};
        // Seven lines give two messages: the empty line, the one of spaces, the array, the bare
        // words and the lone string yield nothing, and the carriage return after id 1 does not
        // spoil its object.
        QTest::newRow("blank, carriage return and non-object lines")
            << QByteArray("\n  \r\n{\"id\":1}\r\n[1,2]\nnot json\n\"text\"\n{\"id\":3}\n")
            << QStringList{u"{\"id\":1}"_qs, u"{\"id\":3}"_qs};
        QTest::newRow("a line feed inside a string is escaped, so never one in the stream")
            << QByteArray("{\"text\":\"a\\nb\"}\n") << QStringList{u"{\"text\":\"a\\nb\"}"_qs};
        // With chunks of one byte, the two bytes of ü and the four of the emoji arrive separately,
        // so text may only be decoded once the bytes are joined again.
        QTest::newRow("multi-byte characters split across chunks")
            << QByteArray("{\"text\":\"gr\xc3\xbc\xc3\x9f \xf0\x9f\x91\x8b\"}\n")
            << QStringList{QStringLiteral("{\"text\":\"grüß 👋\"}")};
    }
    void linesInAnyChunks()
    {
        QFETCH(QByteArray, stream);
        QFETCH(QStringList, messages);
        // Size 1 puts a cut at every byte, 2 and 5 let pieces straddle line ends, and the full
        // size hands over all lines in one append.
        for (const qsizetype chunk : {qsizetype(1), qsizetype(2), qsizetype(5), stream.size()})
            QCOMPARE(messagesOf(stream, chunk), messages);
    }

    // An agent that sends one line past 64 MiB does not have it held and handed over whole: it
    // is dropped, and the line after it is read as ever.
    void aLinePastTheCapIsDropped()
    {
        ACPMessageReader reader;
        QStringList messages;
        // Drains after each append, so the long line below is seen by the reader while it is still
        // growing and not only once it is complete.
        const auto feed = [&](const QByteArray& bytes) {
            reader.append(bytes);
            while (reader.hasLine())
                if (const auto message = reader.next())
                    messages << QString::fromUtf8(QJsonDocument(*message).toJson(QJsonDocument::Compact));
        };
        // Opens a string that stays open through all the filler, so everything up to the next line
        // feed is one line.
        feed("{\"id\":1,\"text\":\"");
        const QByteArray mebibyte(qsizetype(1) << 20, 'x');
        // 65 pieces of 1,048,576 bytes make 68,157,440, past the cap of 67,108,864 before the line
        // has ended.
        for (int i = 0; i < 65; ++i)
            feed(mebibyte);
        // The end of the long line and a whole good line come in the same append: dropping must
        // stop exactly at the line feed for id 2 to survive.
        feed("\"}\n{\"id\":2}\n");
        QCOMPARE(messages, QStringList{u"{\"id\":2}"_qs});
        // Counts the line once, although it arrived in many pieces.
        QCOMPARE(reader.dropped(), qint64(1));
    }

    // The agent's answers name the request they answer; only whole numbers the client can have
    // sent match, and a number beyond 64 bits is refused rather than converted (which C++ leaves
    // undefined).
    void requestIds_data()
    {
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<std::optional<qint64>>("expected");
        QTest::newRow("whole number") << QByteArray("7") << std::optional<qint64>(7);
        QTest::newRow("zero") << QByteArray("0") << std::optional<qint64>(0);
        QTest::newRow("negative") << QByteArray("-3") << std::optional<qint64>(-3);
        QTest::newRow("fraction") << QByteArray("1.5") << std::optional<qint64>();
        QTest::newRow("text") << QByteArray("\"1\"") << std::optional<qint64>();
        QTest::newRow("null") << QByteArray("null") << std::optional<qint64>();
        // Up to 2^53 a double holds every whole number exactly, so this id survives even where
        // JSON numbers are kept as doubles.
        QTest::newRow("2^53") << QByteArray("9007199254740992") << std::optional<qint64>(9007199254740992);
        QTest::newRow("2^63, one past the largest") << QByteArray("9223372036854775808") << std::optional<qint64>();
        // The range is lopsided: -2^63 fits a qint64 while +2^63 does not, so the two bounds need
        // different comparisons.
        QTest::newRow("-2^63, the smallest")
            << QByteArray("-9223372036854775808") << std::optional<qint64>(std::numeric_limits<qint64>::min());
        // A double this large has no fractional part, so a test for wholeness alone would let it
        // through; the range has to be checked too.
        QTest::newRow("1e300") << QByteArray("1e300") << std::optional<qint64>();
        QTest::newRow("-1e300") << QByteArray("-1e300") << std::optional<qint64>();
    }
    void requestIds()
    {
        QFETCH(QByteArray, id);
        QFETCH(std::optional<qint64>, expected);
        // The id goes through Qt's parser inside an object, so requestId gets the same kind of
        // QJsonValue as from a real message.
        const QJsonObject message = QJsonDocument::fromJson("{\"id\":" + id + "}").object();
        QCOMPARE(ACPMessages::requestId(message.value(QLatin1String("id"))), expected);
    }
};

TAVRIN_TEST(ACPMessageReaderTest)
#include "ACPMessageReaderTest.moc"
