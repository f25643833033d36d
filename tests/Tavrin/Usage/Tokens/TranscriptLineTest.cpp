/*
 * Checks parseLine(), which turns one transcript line into an entry or nothing, and family(),
 * which groups model names. The lines are spelt out as raw JSON instead of coming from the
 * fixture, because the cases depend on exact bytes: blanks, escapes, wrong value types and broken
 * encoding. Together the rejecting and the reading tables mark the border between what a line must
 * have (type, id, timestamp with zone, usage object) and what may be absent or malformed without
 * losing the line.
 */
#include "Tavrin/Usage/TranscriptLine.h"
#include "tests/Tavrin/Usage/Tokens/TranscriptFixture.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::ClaudeUsage;

class TranscriptLineTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row spoils one required thing. The missing cwd, and the missing model in most rows, are
    // not the reason for a rejection: reads_data() has lines without them that are accepted.
    void rejects_data()
    {
        QTest::addColumn<QByteArray>("line");
        const QByteArray usage = R"("usage":{"input_tokens":5})";
        QTest::newRow("user line with usage")
            << QByteArray(R"({"type":"user","timestamp":"2025-03-07T10:00:00Z","message":{"id":"m",)" + usage + "}}");
        QTest::newRow("synthetic model") << QByteArray(
            R"({"type":"assistant","timestamp":"2025-03-07T10:00:00Z","message":{"id":"m","model":"<synthetic>",)"
            + usage + "}}");
        QTest::newRow("no usage") << QByteArray(
            R"({"type":"assistant","timestamp":"2025-03-07T10:00:00Z","message":{"id":"m"}})");
        QTest::newRow("usage not an object")
            << QByteArray(R"({"type":"assistant","timestamp":"2025-03-07T10:00:00Z","message":{"id":"m","usage":3}})");
        QTest::newRow("id not a text") << QByteArray(
            R"({"type":"assistant","timestamp":"2025-03-07T10:00:00Z","message":{"id":7,)" + usage + "}}");
        QTest::newRow("no timestamp") << QByteArray(R"({"type":"assistant","message":{"id":"m",)" + usage + "}}");
        // Without a zone the text names no fixed instant, so the line is dropped instead of being
        // read in the machine's local time.
        QTest::newRow("timestamp without zone") << QByteArray(
            R"({"type":"assistant","timestamp":"2025-03-07T10:00:00","message":{"id":"m",)" + usage + "}}");
        // The text "type":"assistant" does occur in this line, but inside the message. Searching
        // the bytes for it is not enough; the type of the outer object decides.
        QTest::newRow("assistant type only nested")
            << QByteArray(R"({"type":"user","timestamp":"2025-03-07T10:00:00Z","message":{"type":"assistant","id":"m",)"
                          + usage + "}}");
        // Cut off right after the usage key: both words a quick search would look for are there,
        // yet the line does not parse.
        QTest::newRow("broken JSON") << QByteArray(R"({"type":"assistant","usage":)");
    }
    void rejects()
    {
        QFETCH(QByteArray, line);
        QVERIFY(!parseLine(line));
    }

    void reads_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<qint64>("msecs");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("cwd");
        QTest::addColumn<Tally>("tally");
        // 10:00 UTC in milliseconds since the epoch, the instant all rows below share; the first
        // adds its 250 ms.
        const qint64 whole = QDateTime(QDate(2025, 3, 7), QTime(10, 0), QTimeZone::utc()).toMSecsSinceEpoch();
        QTest::newRow("all four counters, milliseconds") << QByteArray(
            R"({"type":"assistant","timestamp":"2025-03-07T10:00:00.250Z","cwd":"/w/a","message":{"id":"m","model":"claude-opus-4","usage":{"input_tokens":1,"output_tokens":2,"cache_creation_input_tokens":3,"cache_read_input_tokens":4}}})")
                                                         << whole + 250 << u"claude-opus-4"_qs << u"/w/a"_qs
                                                         << Tally{1, 2, 3, 4};
        QTest::newRow("whole seconds, no cache read, no model, no folder") << QByteArray(
            R"({"type":"assistant","timestamp":"2025-03-07T10:00:00Z","message":{"id":"m","usage":{"input_tokens":7,"output_tokens":8,"cache_creation_input_tokens":9}}})")
                                                                           << whole << u"?"_qs << QString()
                                                                           << Tally{7, 8, 9, 0};
        // 11:00 at +01:00 is 10:00 UTC. The text "7" is not converted and counts 0, 8.9 is cut to
        // 8 and not rounded to 9, and a model that is a number is treated like a missing one.
        QTest::newRow("offset zone, fraction cut, text counter counts 0") << QByteArray(
            R"({"type":"assistant","timestamp":"2025-03-07T11:00:00+01:00","message":{"id":"m","model":5,"usage":{"input_tokens":"7","output_tokens":8.9}}})")
                                                                          << whole << u"?"_qs << QString()
                                                                          << Tally{0, 8, 0, 0};
        // 1e25 is far above the largest qint64, about 9.2e18, and C++ leaves converting such a
        // double undefined, so the range has to be checked first. A bad counter costs its own
        // value, not the line: the 3 cache writes still count.
        QTest::newRow("a counter beyond any count counts 0") << QByteArray(
            R"({"type":"assistant","timestamp":"2025-03-07T10:00:00Z","message":{"id":"m","usage":{"input_tokens":1e25,"output_tokens":-1e300,"cache_creation_input_tokens":3}}})")
                                                             << whole << u"?"_qs << QString() << Tally{0, 0, 3, 0};
        QTest::newRow("blanks after the colons and commas")
            << QByteArray(R"({"type": "assistant", "timestamp": "2025-03-07T10:00:00Z", "message": {"id": "m", )"
                          R"("usage": {"output_tokens": 2}}})")
            << whole << u"?"_qs << QString() << Tally{0, 2, 0, 0};
        QTest::newRow("pretty-printer blanks around every colon")
            << QByteArray(R"({ "type" : "assistant" , "timestamp" : "2025-03-07T10:00:00Z" , "message" : )"
                          R"({ "id" : "m" , "usage" : { "input_tokens" : 4 } } })")
            << whole << u"?"_qs << QString() << Tally{4, 0, 0, 0};
        QTest::newRow("key and value spelt with escapes")
            << QByteArray(R"({"type":"\u0061ssistant","timestamp":"2025-03-07T10:00:00Z","message":{"id":"m",)"
                          R"("\u0075sage":{"input_tokens":6}}})")
            << whole << u"?"_qs << QString() << Tally{6, 0, 0, 0};
        // An ordinary literal, not a raw one, so that \xff and \xfe become real bytes. Neither can
        // occur in valid UTF-8, yet damage in an unrelated field must not lose the tokens.
        QTest::newRow("invalid UTF-8 elsewhere in the line")
            << QByteArray("{\"type\":\"assistant\",\"timestamp\":\"2025-03-07T10:00:00Z\",\"note\":\"\xff\xfe\","
                          "\"message\":{\"id\":\"m\",\"usage\":{\"output_tokens\":1}}}")
            << whole << u"?"_qs << QString() << Tally{0, 1, 0, 0};
    }
    void reads()
    {
        QFETCH(QByteArray, line);
        QFETCH(qint64, msecs);
        QFETCH(QString, model);
        QFETCH(QString, cwd);
        QFETCH(Tally, tally);
        const auto entry = parseLine(line);
        // Leaves the test when nothing was parsed, so the accesses below always have an entry.
        QVERIFY(entry);
        QCOMPARE(entry->id, u"m"_qs);
        QCOMPARE(entry->at.toMSecsSinceEpoch(), msecs);
        QCOMPARE(entry->model, model);
        QCOMPARE(entry->cwd.value_or(QString()), cwd);
        // Separates a missing folder from an empty one, which value_or() above would make look
        // alike.
        QCOMPARE(entry->cwd.has_value(), !cwd.isEmpty());
        QCOMPARE(entry->tally, tally);
    }

    void family_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("family");
        QTest::newRow("sonnet") << u"claude-sonnet-4-5-20250929"_qs << u"Sonnet"_qs;
        QTest::newRow("opus") << u"claude-opus-4-1"_qs << u"Opus"_qs;
        QTest::newRow("haiku") << u"claude-3-5-haiku"_qs << u"Haiku"_qs;
        QTest::newRow("fable") << u"fable-2"_qs << u"Fable"_qs;
        // The order of the family list decides, not the position in the name: haiku comes first in
        // the text, but Opus is the result.
        QTest::newRow("first in the list wins") << u"haiku-opus-mix"_qs << u"Opus"_qs;
        QTest::newRow("capital letter is no family") << u"Opus-4"_qs << u"Opus-4"_qs;
        QTest::newRow("unknown is its own family") << u"gpt-5"_qs << u"gpt-5"_qs;
        QTest::newRow("no model") << u"?"_qs << u"?"_qs;
    }
    void family()
    {
        QFETCH(QString, model);
        QFETCH(QString, family);
        // The qualifier is needed: inside the class, plain family would find this test slot
        // instead of the function under test.
        QCOMPARE(ClaudeUsage::family(model), family);
    }
};

TAVRIN_TEST(TranscriptLineTest)

#include "TranscriptLineTest.moc"
