/*
 * These tests pin down how a session's transcript becomes a SessionPeek: last prompt, newest
 * answers, recent tools and the tool use still waiting for a result. Most slots build JSON lines
 * in memory and hand them to SessionPeekReader::parse; those about locating the file or its size
 * limit write a transcript into a temporary root and go through peek. Lines stand oldest first, as
 * in a transcript, and the expectations depend on that order. settledPeek supplies a newest
 * stretch that fills the other fields, so that whatever precedes it is read for tool ids alone.
 * The rest covers labels, equality, folder names and the root folder.
 */
#include "Tavrin/Usage/SessionPeekReader.h"
#include "Tavrin/ReadModel/ClaudeActivity.h"
#include "tests/Tavrin/Usage/Sessions/PeekLines.h"
#include "tests/Tavrin/Usage/Sessions/PeekRecordLines.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::test::peek;

namespace {

QDateTime peekTime(int hour, int minute, int second, int millis = 0)
{
    return QDateTime(QDate(2026, 3, 2), QTime(hour, minute, second, millis), QTimeZone::utc());
}

QString repeated(QChar c, qsizetype count)
{
    return QString(count, c);
}

// The newest lines of a session that settle every field but the pending use: a prompt, 20
// answers and five answered tool uses. Lines older than these are read for tool ids only.
QByteArray settledPeek()
{
    QByteArray lines;
    // Each use gets its result in the next record, so none of the five stays open and the search
    // for a pending use has to go on into older lines.
    for (int i = 0; i < 5; ++i) {
        const QString id = u"s%1"_qs.arg(i);
        lines += record(u"assistant"_qs, QJsonArray{textBlock(u"look %1"_qs.arg(i)), toolUse(id, u"Read"_qs)});
        lines += record(u"user"_qs, QJsonArray{toolResult(id)});
    }
    // Together with the five "look" texts above, these 15 make the 20 answers at which a peek is
    // full.
    for (int i = 0; i < 15; ++i)
        lines += assistantSays(u"answer %1"_qs.arg(i));
    return lines + userSays(u"go on"_qs);
}

QStringList answerTexts(const SessionPeek& peek)
{
    QStringList texts;
    for (const SessionPeek::Answer& answer : peek.answers)
        texts << answer.text;
    return texts;
}

} // namespace

class SessionPeekReaderTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_root;
    // The path mixes slashes, an underscore and a dot, so finding the transcript depends on the
    // folder naming rule for all three.
    const QString m_cwd = u"/home/me/dev/my_app.beta"_qs;

    // The folder name is written out instead of being computed with
    // ClaudeActivity::encodedDirName, so a change to that rule shows up here as a transcript that
    // is not found.
    QString transcript(const QString& sessionId) const
    {
        return m_root->path() + u"/-home-me-dev-my-app-beta/"_qs + sessionId + u".jsonl"_qs;
    }
    // The temporary root is passed explicitly, which keeps the tests away from the transcripts in
    // the home folder.
    std::optional<SessionPeek> peekOf(const QString& sessionId) const
    {
        return SessionPeekReader::peek(m_cwd, sessionId, m_root->path());
    }

private Q_SLOTS:
    // QtTest calls this before each test function and each data row, so transcripts of one row are
    // gone before the next. Replacing the pointer deletes the previous folder.
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        QVERIFY(m_root->isValid());
    }

    void findsTheTranscriptOfTheSession()
    {
        test::writeFile(transcript(u"s1"_qs), userSays(u"Fix the login"_qs) + assistantSays(u"Done."_qs));
        const std::optional<SessionPeek> peek = peekOf(u"s1"_qs);
        QVERIFY(peek);
        QCOMPARE(peek->lastPrompt, u"Fix the login"_qs);
        QCOMPARE(peek->lastAnswer, u"Done."_qs);
        QCOMPARE(peek->lastAnswerAt, peekTime(10, 0, 1));

        // No peek comes back for an empty session id, for an id without a file, or for a known id
        // looked up under another working directory.
        QVERIFY(!peekOf(QString()));
        QVERIFY(!peekOf(u"other"_qs));
        QVERIFY(!SessionPeekReader::peek(u"/home/me/elsewhere"_qs, u"s1"_qs, m_root->path()));

        // An empty transcript differs from a missing one: the result holds a value, and that value
        // equals a default peek.
        test::writeFile(transcript(u"empty"_qs), {});
        const std::optional<SessionPeek> empty = peekOf(u"empty"_qs);
        QVERIFY(empty);
        QCOMPARE(*empty, SessionPeek{});
        QVERIFY(!empty->lastAnswerAt);
    }

    // A file of exactly the tail's size is read whole; one byte more and the tail starts one byte
    // in, so its first line counts as cut and is dropped, prompt and all.
    void readsOnlyTheLastFourMebibytes_data()
    {
        QTest::addColumn<qint64>("extra");
        QTest::addColumn<QString>("prompt"); // empty: none
        QTest::newRow("exactly 4 MiB") << qint64(0) << u"first"_qs;
        QTest::newRow("one byte more") << qint64(1) << QString();
    }

    void readsOnlyTheLastFourMebibytes()
    {
        QFETCH(qint64, extra);
        QFETCH(QString, prompt);
        // Filler: assistant records carry no prompt.
        QByteArray body = userSays(u"first"_qs);
        const QByteArray filler = assistantSays(repeated(u'x', 4000));
        // The strict comparison stops the loop with at least one byte still to fill, which the
        // line feed of the padding line below needs.
        while (body.size() + filler.size() < SessionPeekReader::tailBytes)
            body += filler;
        // A line of blanks fills the gap to the exact size; it holds no record and so adds nothing
        // to the peek.
        body += QByteArray(SessionPeekReader::tailBytes - body.size() - 1, ' ') + '\n';
        QCOMPARE(body.size(), SessionPeekReader::tailBytes);
        // With extra at 0 this changes nothing. With 1, the file grows to tailBytes + 1 and the
        // tail begins right at the prompt's record, which is intact but cannot be told from a cut
        // one without looking at the byte before it.
        body.prepend(QByteArray(extra, '\n'));
        test::writeFile(transcript(u"big"_qs), body);
        const std::optional<SessionPeek> peek = peekOf(u"big"_qs);
        QVERIFY(peek);
        QCOMPARE(peek->lastPrompt.value_or(QString()), prompt);
        QCOMPARE(peek->answers.size(), size_t(20));
    }

    // The tail's first line is dropped as cut even where the ids-only walk reaches it and the
    // rest of it would read as a record that waits on a tool.
    void aCutFirstLineDoesNotCountBehindASettledPeek()
    {
        // The 64 blanks make the cut harmless to the JSON: after losing 10 of them the line still
        // has 54 and then a complete record. If the reader did not drop it for its position, it
        // would count as an open use.
        const QByteArray cutUse = QByteArray(64, ' ')
            + record(u"assistant"_qs, QJsonArray{toolUse(u"cut"_qs, u"Bash"_qs, {{u"command"_qs, u"make cut"_qs}})});
        const QByteArray settled = settledPeek();
        const QByteArray filler = assistantSays(repeated(u'x', 4000));
        const qint64 cutAt = 10; // inside the blanks that lead the first line
        QByteArray body = cutUse;
        // The sum leaves out the first cutAt bytes, since the file must be that much longer than
        // the tail for the tail to begin inside the blanks.
        while (body.size() - cutAt + filler.size() + settled.size() < SessionPeekReader::tailBytes)
            body += filler;
        body += QByteArray(SessionPeekReader::tailBytes + cutAt - body.size() - settled.size() - 1, ' ') + '\n';
        body += settled;
        QCOMPARE(body.size() - cutAt, SessionPeekReader::tailBytes);
        // This guards the test itself: it shows that the record would be reported as pending if it
        // were not cut, so the empty result below comes from dropping the line.
        QCOMPARE(SessionPeekReader::parse(body).pending, u"Bash: make cut"_qs); // read whole, it would count
        test::writeFile(transcript(u"cut"_qs), body);
        const std::optional<SessionPeek> peek = peekOf(u"cut"_qs);
        QVERIFY(peek);
        QCOMPARE(peek->lastPrompt, u"go on"_qs);
        QVERIFY(!peek->pending);
    }

    void promptsAreHumanTextOnly_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QString>("prompt"); // empty: none

        const QByteArray asked = userSays(u"Ship it"_qs);
        QTest::newRow("a command marker")
            << asked + userSays(u"<command-name>/clear</command-name>"_qs) << u"Ship it"_qs;
        QTest::newRow("an image placeholder") << asked + userSays(u"[Image #1]"_qs) << u"Ship it"_qs;
        QTest::newRow("an interruption") << asked + userSays(u"[Request interrupted by user]"_qs) << u"Ship it"_qs;
        QTest::newRow("trimmed") << asked + userSays(u"  Then test it \n"_qs) << u"Then test it"_qs;
        // Blocks are judged singly: "<note>" is passed over as a marker, which leaves "two" as the
        // last one that counts.
        QTest::newRow("from text blocks: the last one that counts")
            << record(u"user"_qs, QJsonArray{textBlock(u"one"_qs), textBlock(u"two"_qs), textBlock(u"<note>"_qs)})
            << u"two"_qs;
        QTest::newRow("a side chain is passed over")
            << asked + record(u"user"_qs, u"inner"_qs, {}, true) << u"Ship it"_qs;
        QTest::newRow("assistant text is no prompt") << record(u"assistant"_qs, u"plain"_qs) << QString();
        QTest::newRow("exactly 400 characters") << userSays(repeated(u'p', 400)) << repeated(u'p', 400);
        // The ellipsis comes on top of the limit, so the cut prompt is 401 characters long.
        QTest::newRow("401 characters") << userSays(repeated(u'p', 401)) << repeated(u'p', 400) + QChar(0x2026);
        // The string has 401 UTF-16 units, 399 + "e" + a combining accent, but reads as 400
        // characters. It stays whole, so the limit counts what a reader sees and does not separate
        // the accent from its letter.
        QTest::newRow("401 characters of which two form one")
            << userSays(repeated(u'p', 399) + u"e\u0301"_qs) << repeated(u'p', 399) + u"e\u0301"_qs;
        // Three ways to be unusable: no valid JSON, valid JSON that is no object, and a user
        // record whose message is a string instead of an object.
        QTest::newRow("broken lines are passed over")
            << asked + QByteArray("{not json\n[1,2]\n{\"type\":\"user\",\"message\":\"text\"}\n") << u"Ship it"_qs;
    }

    void promptsAreHumanTextOnly()
    {
        QFETCH(QByteArray, lines);
        QFETCH(QString, prompt);
        const SessionPeek peek = SessionPeekReader::parse(lines);
        // A missing prompt is compared as an empty string, so the rows can write "none" as
        // QString().
        QCOMPARE(peek.lastPrompt.value_or(QString()), prompt);
    }

    void answersAreTextBlocksOfTheAssistant()
    {
        QByteArray lines;
        // The answer's number is also its second, padded to two digits: answer 8 is stamped
        // 10:00:08.500.
        for (int i = 1; i <= 25; ++i)
            lines += assistantSays(u"answer %1"_qs.arg(i), u"2026-03-02T10:00:%1.500Z"_qs.arg(i, 2, 10, QChar(u'0')));
        // Neither this record nor the next yields an answer: the first has a plain string instead
        // of text blocks, the second belongs to a side chain although its time is the latest of
        // all.
        lines += record(u"assistant"_qs, u"a plain text"_qs);
        lines += record(u"assistant"_qs, QJsonArray{textBlock(u"secret"_qs)}, u"2026-03-02T11:00:00.000Z"_qs, true);
        lines += record(u"assistant"_qs,
                        QJsonArray{textBlock(u"  "_qs), textBlock(u"last A"_qs), textBlock(u"last B"_qs)},
                        u"2026-03-02T10:30:00.250Z"_qs);
        const SessionPeek peek = SessionPeekReader::parse(lines);
        QStringList expected;
        // 25 answers plus "last A" and "last B" make 27, the blank block not counting. The newest
        // 20 are kept, so answers 1 to 7 fall out and 8 to 25 remain, oldest first.
        for (int i = 8; i <= 25; ++i)
            expected << u"answer %1"_qs.arg(i);
        expected << u"last A"_qs << u"last B"_qs;
        QCOMPARE(answerTexts(peek), expected);
        QCOMPARE(peek.lastAnswer, u"last B"_qs);
        QCOMPARE(peek.lastAnswerAt, peekTime(10, 30, 0, 250));
        QCOMPARE(peek.answers.front().at, peekTime(10, 0, 8, 500));
    }

    void aLongAnswerIsCut()
    {
        const SessionPeek peek = SessionPeekReader::parse(assistantSays(repeated(u'a', 1201)));
        // 1201 characters become 1200 and an ellipsis; the list of answers holds the same cut text
        // as lastAnswer.
        QCOMPARE(peek.lastAnswer, repeated(u'a', 1200) + QChar(0x2026));
        QCOMPARE(peek.answers.front().text, *peek.lastAnswer);
    }

    // A reply stamped in whole seconds is still a reply: it is dated at its second, not lost.
    void replyFindsTheFirstAnswerAfterAMoment_data()
    {
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<QDateTime>("after");
        QTest::addColumn<QString>("reply"); // empty: none

        QTest::newRow("fractional seconds") << u"2026-03-02T10:05:00.250Z"_qs << peekTime(10, 4, 0) << u"pong"_qs;
        QTest::newRow("whole seconds") << u"2026-03-02T10:05:00Z"_qs << peekTime(10, 4, 0) << u"pong"_qs;
        // 11:05 at one hour ahead of UTC is 10:05 UTC, so the answer is dated like the row above.
        QTest::newRow("whole seconds with an offset")
            << u"2026-03-02T11:05:00+01:00"_qs << peekTime(10, 4, 0) << u"pong"_qs;
        // The comparison is strict: an answer stamped at the very moment is no reply to it, and
        // the one from 10:06 is taken.
        QTest::newRow("equal to the moment: the next one")
            << u"2026-03-02T10:05:00Z"_qs << peekTime(10, 5, 0) << u"later"_qs;
        // An answer without a time cannot be placed after the moment, so it is skipped although it
        // stands earlier in the transcript.
        QTest::newRow("no time at all") << QString() << peekTime(10, 4, 0) << u"later"_qs;
        QTest::newRow("nothing after") << u"2026-03-02T10:05:00Z"_qs << peekTime(10, 7, 0) << QString();
    }

    void replyFindsTheFirstAnswerAfterAMoment()
    {
        QFETCH(QString, stamp);
        QFETCH(QDateTime, after);
        QFETCH(QString, reply);
        // "old" lies before every moment used in the rows, so returning the first answer
        // regardless of time would fail.
        const QByteArray lines = assistantSays(u"old"_qs, u"2026-03-02T09:00:00.000Z"_qs)
            + assistantSays(u"pong"_qs, stamp) + assistantSays(u"later"_qs, u"2026-03-02T10:06:00.000Z"_qs);
        const SessionPeek peek = SessionPeekReader::parse(lines);
        const std::optional<SessionPeek::Answer> found = peek.reply(after);
        QCOMPARE(found ? found->text : QString(), reply);
        // The time found must keep the milliseconds if the stamp had a fraction, and otherwise
        // fall on the full second.
        if (found && reply == u"pong"_qs)
            QCOMPARE(found->at, peekTime(10, 5, 0, stamp.contains(u'.') ? 250 : 0));
    }

    void pendingIsTheNewestToolUseWithoutAResult_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QString>("pending"); // empty: none

        const auto uses = [](QJsonArray blocks) { return record(u"assistant"_qs, blocks); };
        const auto results = [](QJsonArray blocks) { return record(u"user"_qs, blocks); };
        const QJsonObject bash{{u"command"_qs, u"make test"_qs}};
        const QJsonObject read{{u"file_path"_qs, u"/src/a.cpp"_qs}};
        QTest::newRow("answered") << uses({toolUse(u"t1"_qs, u"Bash"_qs, bash)}) + results({toolResult(u"t1"_qs)})
                                  << QString();
        // The newer use t2 has its result, so the older t1 is the newest one still open.
        QTest::newRow("the first of two open")
            << uses({toolUse(u"t1"_qs, u"Bash"_qs, bash), toolUse(u"t2"_qs, u"Read"_qs, read)})
                + results({toolResult(u"t2"_qs)})
            << u"Bash: make test"_qs;
        QTest::newRow("a result before its use does not close it")
            << results({toolResult(u"t1"_qs)}) + uses({toolUse(u"t1"_qs, u"Bash"_qs, bash)}) << u"Bash: make test"_qs;
        // Order counts within a record too: here the result follows its use and closes it, while
        // in the next row it comes first and does not.
        QTest::newRow("use and result in one record")
            << uses({toolUse(u"t1"_qs, u"Bash"_qs, bash), toolResult(u"t1"_qs)}) << QString();
        QTest::newRow("result first in one record")
            << uses({toolResult(u"t1"_qs), toolUse(u"t1"_qs, u"Bash"_qs, bash)}) << u"Bash: make test"_qs;
        // Grep has no id and is the newer use. It would be pending if the result without an id did
        // not match it; Bash has the id t1 and stays open.
        QTest::newRow("a result without an id closes uses without one")
            << uses({toolUse(u"t1"_qs, u"Bash"_qs, bash),
                     QJsonObject{{u"type"_qs, u"tool_use"_qs}, {u"name"_qs, u"Grep"_qs}}})
                + results({QJsonObject{{u"type"_qs, u"tool_result"_qs}}})
            << u"Bash: make test"_qs;
        QTest::newRow("a use in a side chain")
            << record(u"assistant"_qs, QJsonArray{toolUse(u"t9"_qs, u"Bash"_qs, bash)}, {}, true) << QString();
        // The number 3 makes the content no list of blocks, so even the well-formed use beside it
        // is not seen.
        QTest::newRow("a block that is no object voids the record")
            << uses({toolUse(u"t1"_qs, u"Bash"_qs, bash), 3}) << QString();
    }

    void pendingIsTheNewestToolUseWithoutAResult()
    {
        QFETCH(QByteArray, lines);
        QFETCH(QString, pending);
        QCOMPARE(SessionPeekReader::parse(lines).pending.value_or(QString()), pending);
    }

    // The newest open use is found after the other fields were complete: the scan goes on for it.
    void pendingFarBackBehindAFullPeek()
    {
        QByteArray lines = record(u"assistant"_qs,
                                  QJsonArray{toolUse(u"old"_qs, u"WebFetch"_qs, {{u"url"_qs, u"https://a"_qs}})});
        // 30 rounds are more than the 20 answers and five tools a peek holds. Both lists are full
        // long before a scan from the newest line reaches WebFetch in the oldest one.
        for (int i = 0; i < 30; ++i) {
            const QString id = u"t%1"_qs.arg(i);
            lines += record(u"assistant"_qs, QJsonArray{textBlock(u"a%1"_qs.arg(i)), toolUse(id, u"Read"_qs)});
            lines += record(u"user"_qs, QJsonArray{toolResult(id)});
        }
        lines += userSays(u"go on"_qs);
        const SessionPeek peek = SessionPeekReader::parse(lines);
        QCOMPARE(peek.pending, u"WebFetch: https://a"_qs);
        QCOMPARE(peek.recentTools, QStringList(5, u"Read"_qs));
        QCOMPARE(peek.answers.size(), size_t(20));
        QCOMPARE(peek.lastPrompt, u"go on"_qs);
    }

    // Behind a settled peek only tool ids are read, and only from lines that may hold a tool
    // block; what is found there must be what reading the same lines in full finds.
    void readingIdsOnlyFindsWhatAFullReadFinds_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QString>("pending"); // empty: none

        const QString make = u"Bash: make test"_qs;
        const auto uses = [](QJsonArray blocks) { return record(u"assistant"_qs, blocks); };
        const auto results = [](QJsonArray blocks) { return record(u"user"_qs, blocks); };
        const QByteArray bash = uses({toolUse(u"t1"_qs, u"Bash"_qs, {{u"command"_qs, u"make test"_qs}})});
        const QByteArray answered = results({toolResult(u"t1"_qs)});
        // This result closes t2 but carries, as text, what looks like a result for t1. A search
        // for the bare words would take the quoted id for a real one.
        QJsonObject resultQuotingAnId = toolResult(u"t2"_qs);
        resultQuotingAnId.insert(u"content"_qs, u"{\"type\":\"tool_result\",\"tool_use_id\":\"t1\"}"_qs);
        QByteArray crlf = bash + answered;
        crlf.replace("\n", "\r\n");

        QTest::newRow("answered") << bash + answered << QString();
        QTest::newRow("line ends of CR LF") << crlf << QString();
        QTest::newRow("an id quoted in a text") << bash + userSays(u"see \"tool_use_id\":\"t1\""_qs) << make;
        QTest::newRow("an id quoted in another result")
            << bash + uses({toolUse(u"t2"_qs, u"Read"_qs)}) + results({resultQuotingAnId}) << make;
        // In the transcript's bytes the quote in this id is written with a backslash, so use and
        // result have to pair up on the same form of the id.
        QTest::newRow("an id with an escaped quote")
            << uses({toolUse(u"t\"1"_qs, u"Bash"_qs)}) + results({toolResult(u"t\"1"_qs)}) << QString();
        QTest::newRow("a type spelled with an escape") << bash + resultWithEscapedType("t1") + '\n' << QString();
        QTest::newRow("a key spelled with an escape") << bash + resultWithEscapedKey("t1") + '\n' << QString();
        // The two ids differ in their raw bytes, \xff and \xfe, but both decode to "t" and a
        // replacement character. They match after decoding, so comparing the raw bytes would leave
        // the use open.
        QTest::newRow("ids whose bytes are no UTF-8") << useWithRawId("t\xff") + '\n' + resultWithRawId("t\xfe") + '\n'
                                                      << QString();
        QTest::newRow("a result without an id")
            << bash + uses({QJsonObject{{u"type"_qs, u"tool_use"_qs}, {u"name"_qs, u"Grep"_qs}}})
                + results({QJsonObject{{u"type"_qs, u"tool_result"_qs}}})
            << make;
        // Cutting four bytes takes the line feed and part of the record's end. The line feed is
        // put back so that the lines added behind it start on their own line.
        QTest::newRow("a cut result") << bash + answered.chopped(4) + '\n' << make;
        // The backslash before "windows" starts an escape JSON does not know. That voids the line
        // although its id could be read, and the use stays open.
        QTest::newRow("a result with an escape JSON lacks") << bash + resultWithBadEscape("t1") + '\n' << make;
        QTest::newRow("a result in a side chain")
            << bash + record(u"user"_qs, QJsonArray{toolResult(u"t1"_qs)}, {}, true) << make;
        QTest::newRow("a result beside a block that is no object") << bash + results({toolResult(u"t1"_qs), 3}) << make;
        QTest::newRow("the result before its use in one record")
            << uses({toolResult(u"t1"_qs), toolUse(u"t1"_qs, u"Bash"_qs, {{u"command"_qs, u"make test"_qs}})}) << make;
    }

    void readingIdsOnlyFindsWhatAFullReadFinds()
    {
        QFETCH(QByteArray, lines);
        QFETCH(QString, pending);
        const SessionPeek full = SessionPeekReader::parse(lines);
        // The full read is checked against the expected label first; otherwise both ways of
        // reading could agree on the same wrong result.
        QCOMPARE(full.pending.value_or(QString()), pending);
        // Appending the settled lines makes the rows' lines the older part, which moves them from
        // the full read to the ids-only one.
        const SessionPeek behind = SessionPeekReader::parse(QByteArray(lines + settledPeek()));
        QCOMPARE(behind.lastPrompt, u"go on"_qs); // the lines above were read for ids only
        QCOMPARE(behind.pending, full.pending);
    }

    void recentToolsAreTheLastFive()
    {
        QJsonArray blocks;
        for (int i = 1; i <= 7; ++i)
            blocks.append(toolUse(u"t%1"_qs.arg(i), u"Tool%1"_qs.arg(i)));
        // A name that is no string still counts as a tool use and is listed under the fallback
        // "tool". That makes eight uses, of which the last five are Tool4 to Tool7 and this one.
        blocks.append(QJsonObject{{u"type"_qs, u"tool_use"_qs}, {u"name"_qs, 8}});
        const SessionPeek peek = SessionPeekReader::parse(record(u"assistant"_qs, blocks));
        QCOMPARE(peek.recentTools, (QStringList{u"Tool4"_qs, u"Tool5"_qs, u"Tool6"_qs, u"Tool7"_qs, u"tool"_qs}));
    }

    void labelsNameTheToolAndItsDetail_data()
    {
        QTest::addColumn<QJsonObject>("input");
        QTest::addColumn<QString>("label");
        // The command wins although the input also has a description. Its leading line feed is
        // skipped, so the first line with text, "make", becomes the detail.
        QTest::newRow("first line of the command before the description")
            << QJsonObject{{u"description"_qs, u"Run tests"_qs}, {u"command"_qs, u"\nmake\nmake install"_qs}}
            << u"Bash: make"_qs;
        QTest::newRow("none of the keys") << QJsonObject{{u"query"_qs, u"x"_qs}} << u"Bash"_qs;
        QTest::newRow("a number is passed over")
            << QJsonObject{{u"file_path"_qs, 3}, {u"pattern"_qs, u"*.cpp"_qs}} << u"Bash: *.cpp"_qs;
        // The command is chosen because it is a string, and it then yields no text. The search
        // does not move on to the url, so the label is the bare tool name.
        QTest::newRow("only line feeds") << QJsonObject{{u"command"_qs, u"\n\n"_qs}, {u"url"_qs, u"u"_qs}}
                                         << u"Bash"_qs;
        QTest::newRow("160 characters") << QJsonObject{{u"command"_qs, repeated(u'c', 160)}}
                                        << u"Bash: "_qs + repeated(u'c', 160);
        // The limit of 160 applies to the detail alone; "Bash: " in front and the ellipsis behind
        // are not counted.
        QTest::newRow("161 characters") << QJsonObject{{u"command"_qs, repeated(u'c', 161)}}
                                        << u"Bash: "_qs + repeated(u'c', 160) + QChar(0x2026);
    }

    void labelsNameTheToolAndItsDetail()
    {
        QFETCH(QJsonObject, input);
        QFETCH(QString, label);
        QCOMPARE(SessionPeekReader::label(u"Bash"_qs, input), label);
    }

    void equalityLeavesOutTheAnswersTimes()
    {
        const SessionPeek first = SessionPeekReader::parse(assistantSays(u"same"_qs, u"2026-03-02T10:00:00.000Z"_qs));
        // The copy differs from the first peek in nothing but what the next lines change, so each
        // comparison tests one field.
        SessionPeek second = first;
        second.answers.front().at = peekTime(12, 0, 0);
        QCOMPARE(first, second);
        second.answers.front().text = u"other"_qs;
        QVERIFY(!(first == second));
    }

    void folderNamesFollowTheAgentsRule_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::newRow("slashes, dots, underscores")
            << u"/Users/me/dev/my_app.beta"_qs << u"-Users-me-dev-my-app-beta"_qs;
        QTest::newRow("an umlaut is one") << u"/a/Bär"_qs << u"-a-B-r"_qs;
        // The replacement goes by UTF-16 units: the emoji is a surrogate pair and gives two
        // dashes, while the umlaut above is one unit and gives one.
        QTest::newRow("an emoji is two") << u"/a/x\U0001F600"_qs << u"-a-x--"_qs;
        QTest::newRow("case and digits stay") << u"Rel 2/X9"_qs << u"Rel-2-X9"_qs;
    }

    void folderNamesFollowTheAgentsRule()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QCOMPARE(ClaudeActivity::encodedDirName(path), name);
    }

    void theRootFollowsTheEnvironment()
    {
        // A variable that is set but empty counts as not set, so the folder under the home
        // directory is used.
        qputenv("BRUMMHOLT_TRANSCRIPTS_DIR", "");
        QCOMPARE(SessionPeekReader::projectsRoot(), test::homeDir() + u"/.claude/projects"_qs);
        qputenv("BRUMMHOLT_TRANSCRIPTS_DIR", "/tmp/transcripts");
        QCOMPARE(SessionPeekReader::projectsRoot(), u"/tmp/transcripts"_qs);
        // The environment belongs to the whole process, so the variable would otherwise still
        // redirect the root for whatever runs after this test.
        qunsetenv("BRUMMHOLT_TRANSCRIPTS_DIR");
    }
};

TAVRIN_TEST(SessionPeekReaderTest)

#include "SessionPeekReaderTest.moc"
