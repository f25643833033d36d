/*
 * These tests feed single transcript lines to PeekRecord::read and compare what comes back with
 * hand-written expectations. The data-driven slots first settle which lines are accepted at all,
 * then which kind of content is recognised. Further slots check the fields of one rich record and
 * the handling of bytes that are no UTF-8. The ids-only mode is held against a full read of the
 * same line, so the full read serves as its reference. The slots share no state and can run in any
 * order.
 */
#include "Tavrin/Usage/PeekRecord.h"
#include "tests/Tavrin/Usage/Sessions/PeekRecordLines.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

// The transcript line reader takes what a peek needs and passes over the rest, but only from a
// line that is valid JSON.
class PeekRecordTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsOnlyValidObjects_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("read");
        QTest::newRow("every kind of value passed over") << test::peek::everyKindOfValue() << true;
        // JSON allows blanks, tabs and carriage returns around its tokens, so the trailing \r must
        // not void the line; a transcript with CR LF line ends, split at the line feed, leaves
        // exactly that byte behind.
        QTest::newRow("blanks around") << QByteArray(" \t{ \"type\" : \"user\" } \r") << true;
        QTest::newRow("an empty object") << QByteArray("{}") << true;
        QTest::newRow("an array") << QByteArray("[1]") << false;
        QTest::newRow("text after the object") << QByteArray("{\"a\":1} x") << false;
        QTest::newRow("an unfinished string") << QByteArray("{\"a\":\"b}") << false;
        QTest::newRow("an unknown escape") << QByteArray("{\"a\":\"\\x\"}") << false;
        QTest::newRow("a short unicode escape") << QByteArray("{\"a\":\"\\u12\"}") << false;
        QTest::newRow("a unicode escape padded with blanks") << QByteArray("{\"a\":\"\\u00\t\t\"}") << false;
        // Likewise four characters, "+0ff", which a general number parser could take as a signed
        // 255.
        QTest::newRow("a unicode escape with a sign") << QByteArray("{\"a\":\"\\u+0ff\"}") << false;
        QTest::newRow("a raw line break in a string") << QByteArray("{\"a\":\"b\tc\"}") << false;
        QTest::newRow("a leading zero") << QByteArray("{\"a\":01}") << false;
        QTest::newRow("a bare minus") << QByteArray("{\"a\":-}") << false;
        QTest::newRow("a trailing comma") << QByteArray("{\"a\":1,}") << false;
        QTest::newRow("a misspelt literal") << QByteArray("{\"a\":tru}") << false;
        QTest::newRow("a missing colon") << QByteArray("{\"a\" 1}") << false;
    }

    void readsOnlyValidObjects()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, read);
        QCOMPARE(PeekRecord::read(line).has_value(), read);
    }

    void takesTheMembersAPeekReads()
    {
        const std::optional<PeekRecord> record = PeekRecord::read(test::peek::assistantWithBlocks());
        QVERIFY(record);
        QCOMPARE(record->type, u"assistant"_qs);
        QVERIFY(record->sidechain);
        QVERIFY(record->message);
        QCOMPARE(record->content, PeekRecord::Content::Blocks);
        QCOMPARE(record->blocks.size(), size_t(3));
        QCOMPARE(record->blocks[0].text, u"café \U0001F600\n"_qs);
        // The line's input also holds "timeout":5; the expected object has just the command, so
        // the number is dropped while reading.
        QCOMPARE(record->blocks[1].input, (QJsonObject{{u"command"_qs, u"ls"_qs}}));
        QCOMPARE(record->blocks[1].id, u"t1"_qs);
        QVERIFY(!record->blocks[2].toolUseId); // a number is no id
    }

    void contentOfOtherKinds_data()
    {
        // The enum travels as an int, so the data table and the comparison need nothing but a
        // built-in type.
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("content");
        QTest::newRow("text") << QByteArray(R"({"message":{"content":"hi"}})") << int(PeekRecord::Content::Text);
        QTest::newRow("a number") << QByteArray(R"({"message":{"content":3}})") << int(PeekRecord::Content::Other);
        // The first element is a proper block, yet one stray string turns the whole content into
        // Other instead of leaving a shorter list of blocks.
        QTest::newRow("an element that is no object")
            << QByteArray(R"({"message":{"content":[{"type":"text"},"x"]}})") << int(PeekRecord::Content::Other);
        // Missing is kept apart from Other: the message is there but has no content member,
        // whereas a number is content of the wrong kind.
        QTest::newRow("missing") << QByteArray(R"({"message":{}})") << int(PeekRecord::Content::Missing);
    }

    void contentOfOtherKinds()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, content);
        const std::optional<PeekRecord> record = PeekRecord::read(line);
        QVERIFY(record);
        QCOMPARE(int(record->content), content);
    }

    // Reading ids only accepts the same lines as a full read and finds the same kinds and ids,
    // and leaves out what only a full read takes.
    void idsOnlyReadMatchesTheFullRead_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("blocks of every kind") << test::peek::assistantWithBlocks();
        QTest::newRow("no record") << test::peek::everyKindOfValue();
        QTest::newRow("a type spelled with an escape") << test::peek::resultWithEscapedType("t1");
        QTest::newRow("a key spelled with an escape") << test::peek::resultWithEscapedKey("t1");
        QTest::newRow("an escape JSON lacks") << test::peek::resultWithBadEscape("t1");
        QTest::newRow("an id that is no UTF-8") << test::peek::resultWithRawId("t\xfe");
        QTest::newRow("a line end of CR LF") << test::peek::assistantWithBlocks() + '\r';
        // Dropping the last two bytes leaves the message and the record unclosed, so both reads
        // have to refuse the line.
        QTest::newRow("a cut line") << test::peek::assistantWithBlocks().chopped(2);
        QTest::newRow("text content") << QByteArray(
            R"({"type":"user","timestamp":"2026-03-02T10:00:00Z","message":{"content":"hi"}})");
    }

    void idsOnlyReadMatchesTheFullRead()
    {
        QFETCH(QByteArray, line);
        const std::optional<PeekRecord> full = PeekRecord::read(line);
        const std::optional<PeekRecord> ids = PeekRecord::read(line, PeekRecord::Detail::toolIds);
        // Acceptance is compared before anything else, because the checks below dereference both
        // records. Where both reads refuse, as for the cut line, that agreement is the whole test.
        QCOMPARE(ids.has_value(), full.has_value());
        if (!full)
            return;
        QCOMPARE(ids->type, full->type);
        QCOMPARE(ids->sidechain, full->sidechain);
        QCOMPARE(ids->message, full->message);
        QCOMPARE(ids->content, full->content);
        // The sizes must agree before the loop, which indexes both lists by the full read's count.
        QCOMPARE(ids->blocks.size(), full->blocks.size());
        for (std::size_t i = 0; i < full->blocks.size(); ++i) {
            QCOMPARE(ids->blocks[i].type, full->blocks[i].type);
            QCOMPARE(ids->blocks[i].id, full->blocks[i].id);
            QCOMPARE(ids->blocks[i].toolUseId, full->blocks[i].toolUseId);
            QVERIFY(!ids->blocks[i].text && !ids->blocks[i].name && ids->blocks[i].input.isEmpty());
        }
        // The row "text content" gives these two checks their weight, since its line carries both
        // a timestamp and a text that the ids-only read has to leave out.
        QVERIFY(!ids->timestamp);
        QVERIFY(ids->text.isEmpty());
    }

    // Bytes that are no UTF-8 read as replacement characters; the line still counts.
    void invalidUtf8IsReplaced()
    {
        // The literal is split after \xff because a hex escape takes as many hex digits as follow,
        // and the "e" of "er" is one.
        const std::optional<PeekRecord> record = PeekRecord::read("{\"type\":\"us\xff"
                                                                  "er\"}");
        QVERIFY(record);
        QCOMPARE(record->type, QString(u"us"_qs + QChar(0xFFFD) + u"er"_qs));
    }
};

TAVRIN_TEST(PeekRecordTest)

#include "PeekRecordTest.moc"
