/*
 * Checks how ImapAssembler cuts a byte stream into server lines. Bytes go in through feed() and
 * whole lines come out of next(), which gives nothing while a line is incomplete; a literal
 * announced as {n} belongs to its line, line breaks included. The table test sends the same bytes
 * through frame() in several piece sizes, and the other tests drive the assembler by hand to reach
 * its size limits and the clearing of its buffer.
 */
#include "MailKit/ImapAssembler.h"
#include "MailKit/ImapError.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin::mail;

namespace {

// Feeds `bytes` in pieces of the given sizes (the last size repeats) and collects every line
// the assembler hands out, asking for lines after each piece as the client does.
QList<QByteArray> frame(const QByteArray& bytes, const QList<int>& pieceSizes)
{
    ImapAssembler assembler;
    QList<QByteArray> lines;
    qsizetype at = 0;
    int piece = 0;
    while (at < bytes.size()) {
        // With sizes {13, 1} the first piece has 13 bytes and each later one a single byte. The
        // last piece may come out shorter, since mid() stops at the end of the bytes.
        const int size = pieceSizes.at(std::min<qsizetype>(piece++, pieceSizes.size() - 1));
        assembler.feed(bytes.mid(at, size));
        at += size;
        // One piece can complete several lines, so next() is asked until it has none; with a piece
        // of 100000 bytes the whole session comes out here at once.
        while (const auto line = assembler.next())
            lines.append(*line);
    }
    return lines;
}

// Server bytes as recorded from a session: greeting, capability, a FETCH with a literal
// holding CR LF, a SEARCH and the completion.
const QByteArray kSession = "* OK Gimap ready for requests from 127.0.0.1 q1mb\r\n"
                            "* CAPABILITY IMAP4rev1 UNSELECT IDLE NAMESPACE X-GM-EXT-1 MOVE\r\n"
                            "B1 OK you@example.org authenticated (Success)\r\n"
                            "* 3 FETCH (UID 42 BODY[HEADER.FIELDS (FROM SUBJECT)] {34}\r\n"
                            "From: a@b.c\r\nSubject: Hi {5}\r\n\r\n"
                            " FLAGS (\\Seen))\r\n"
                            "* SEARCH 4 8 15\r\n"
                            "B2 OK Success\r\n";
// Only the CR LF that ends a line is dropped. The announcement and the breaks inside the literal
// stay, and the {5} in the subject announces nothing, as it lies within the literal.
const QList<QByteArray> kSessionLines = {
    "* OK Gimap ready for requests from 127.0.0.1 q1mb",
    "* CAPABILITY IMAP4rev1 UNSELECT IDLE NAMESPACE X-GM-EXT-1 MOVE",
    "B1 OK you@example.org authenticated (Success)",
    "* 3 FETCH (UID 42 BODY[HEADER.FIELDS (FROM SUBJECT)] {34}\r\nFrom: a@b.c\r\nSubject: Hi {5}\r\n\r\n"
    " FLAGS (\\Seen))",
    "* SEARCH 4 8 15",
    "B2 OK Success",
};

} // namespace

class ImapAssemblerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void framesRecordedBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::addColumn<QList<int>>("pieces");
        struct Recording {
            const char* name;
            QByteArray bytes;
            QList<QByteArray> lines;
        };
        // In "literal ending in an announcement" the three bytes of the literal are "{9}"
        // themselves, so the CR LF after them ends the line instead of starting nine more bytes.
        // The brace rows that are no valid announcement, such as {}, {1a} and eleven digits, must
        // pass as plain text.
        const QList<Recording> recordings = {
            {"session", kSession, kSessionLines},
            {"literal of five with CR LF inside",
             "* 1 FETCH (UID 7 BODY[] {5}\r\na\r\nbc)\r\nB3 OK done\r\n",
             {"* 1 FETCH (UID 7 BODY[] {5}\r\na\r\nbc)", "B3 OK done"}},
            {"empty literal", "* 1 FETCH (UID 7 BODY[] {0}\r\n)\r\n", {"* 1 FETCH (UID 7 BODY[] {0}\r\n)"}},
            {"two literals in one line",
             "* 2 FETCH (A {2}\r\nxy B {3}\r\n}\r\n)\r\n",
             {"* 2 FETCH (A {2}\r\nxy B {3}\r\n}\r\n)"}},
            {"literal ending in an announcement",
             "* 2 FETCH (A {3}\r\n{9}\r\nB1 OK\r\n",
             {"* 2 FETCH (A {3}\r\n{9}", "B1 OK"}},
            {"brace without digits", "* OK {}\r\nB1 OK\r\n", {"* OK {}", "B1 OK"}},
            {"brace with a letter", "* OK {1a}\r\nB1 OK\r\n", {"* OK {1a}", "B1 OK"}},
            {"digits without opening brace", "* OK 12}\r\nB1 OK\r\n", {"* OK 12}", "B1 OK"}},
            {"eleven digits", "* OK {12345678901}\r\nB1 OK\r\n", {"* OK {12345678901}", "B1 OK"}},
            {"lone CR and LF", "* OK a\rb\nc\r\n", {"* OK a\rb\nc"}},
            {"empty line", "\r\nB1 OK\r\n", {"", "B1 OK"}},
        };
        // Single bytes split each CR from its LF and each announcement between its digits, where a
        // parser that forgets its position would fail. Eleven recordings by seven chunkings give
        // 77 rows.
        const QList<QList<int>> chunkings = {{100000}, {1}, {2}, {3}, {7}, {1, 5, 2, 64}, {13, 1}};
        for (const auto& recording : recordings)
            for (const auto& chunking : chunkings) {
                QStringList sizes;
                for (int size : chunking)
                    sizes << QString::number(size);
                QTest::addRow("%s / pieces %s", recording.name, qPrintable(sizes.join(QLatin1Char(','))))
                    << recording.bytes << recording.lines << chunking;
            }
    }
    void framesRecordedBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<QByteArray>, lines);
        QFETCH(QList<int>, pieces);
        QCOMPARE(frame(bytes, pieces), lines);
    }

    void literalWaitsForItsBytes()
    {
        ImapAssembler assembler;
        assembler.feed("* 1 FETCH (UID 7 BODY[] {5}\r\nabc");
        QVERIFY(!assembler.next());
        // These two bytes complete the literal of five, but the line still needs its own CR LF,
        // and the CR fed next is not enough without the LF.
        assembler.feed("de");
        QVERIFY(!assembler.next());
        assembler.feed(")\r");
        QVERIFY(!assembler.next());
        assembler.feed("\n");
        QCOMPARE(*assembler.next(), QByteArray("* 1 FETCH (UID 7 BODY[] {5}\r\nabcde)"));
        QVERIFY(!assembler.next());
    }

    void literalSizeLimit()
    {
        ImapAssembler tooLarge;
        tooLarge.feed("* 1 FETCH (BODY[] {67108865}\r\nabc");
        QVERIFY_THROWS_EXCEPTION(ImapError, tooLarge.next());
        // The size is one byte over 64 MiB and is refused on the announcement alone. The throw
        // leaves both positions at the start.
        QCOMPARE(tooLarge.head(), 0);
        QCOMPARE(tooLarge.scan(), 0);

        ImapAssembler atLimit;
        const QByteArray announcement = "* 1 FETCH (UID 1 BODY[] {67108864}\r\n";
        atLimit.feed(announcement);
        QVERIFY(!atLimit.next());
        atLimit.feed(QByteArray(ImapAssembler::kMaxLiteral, 'x'));
        atLimit.feed(")\r\n");
        const auto line = atLimit.next();
        QVERIFY(line);
        // The one extra byte is the closing parenthesis; the final CR LF is not part of the line.
        QCOMPARE(line->size(), announcement.size() + ImapAssembler::kMaxLiteral + 1);
    }

    void unterminatedLineIsCapped()
    {
        // A server that never ends its line must not make the buffer grow without bound.
        ImapAssembler assembler;
        const QByteArray chunk(1 << 20, 'a');
        bool refused = false;
        // Up to 65 chunks of 1 MiB go in. Each call of next() must either find no line or throw,
        // and the first throw ends the loop.
        for (int i = 0; i <= 64 && !refused; ++i) {
            assembler.feed(chunk);
            try {
                QVERIFY(!assembler.next());
            } catch (const ImapError& error) {
                QCOMPARE(error.kind(), ImapError::Kind::Malformed);
                refused = true;
            }
        }
        QVERIFY(refused);
        QVERIFY(assembler.buffer().size() <= ImapAssembler::kMaxLineText + chunk.size());
    }

    void lineOfManyLiteralsIsCapped()
    {
        // Literals each within bounds may not add up past the bound of a whole line.
        ImapAssembler assembler;
        QByteArray piece = "X {33554432}\r\n";
        piece += QByteArray(33'554'432, 'y');
        for (int i = 0; i < 3; ++i) {
            assembler.feed(piece);
            QVERIFY(!assembler.next());
        }
        // The three pieces before hold 96 MiB of literals in one unfinished line. A fourth
        // announcement of 32 MiB must be refused before a byte of it arrives.
        assembler.feed("X {33554432}\r\n");
        QVERIFY_THROWS_EXCEPTION(ImapError, assembler.next());
    }

    void compactsPastOneMebibyte()
    {
        ImapAssembler assembler;
        const QByteArray small = "* OK " + QByteArray(1000, 'a') + "\r\n";
        assembler.feed(small);
        QVERIFY(assembler.next());
        // A short line stays in the buffer after it is handed out: head moves past its 1007 bytes
        // and nothing is copied.
        QCOMPARE(assembler.head(), small.size());
        QCOMPARE(assembler.buffer().size(), small.size());

        const QByteArray large = "* OK " + QByteArray(ImapAssembler::kCompactAfter, 'b') + "\r\n";
        assembler.feed(large);
        // The start of the next line is already there when the large line is taken. Clearing the
        // used bytes must move this rest to the front and reset both positions, or the "K" fed
        // later would not complete "B1 OK".
        assembler.feed("B1 O");
        QVERIFY(assembler.next());
        QCOMPARE(assembler.head(), 0);
        QCOMPARE(assembler.scan(), 0);
        QCOMPARE(assembler.buffer(), QByteArray("B1 O"));
        assembler.feed("K\r\n");
        QCOMPARE(*assembler.next(), QByteArray("B1 OK"));
    }
};

TAVRIN_TEST(ImapAssemblerTest)
#include "ImapAssemblerTest.moc"
