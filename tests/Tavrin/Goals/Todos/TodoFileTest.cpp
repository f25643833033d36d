#include "Tavrin/Goals/Todo.h"
#include "common/Json.h"
#include "common/RecordFile.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

Q_DECLARE_METATYPE(tavrin::Todo)

namespace {

QDateTime utcAt(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
}

// Sets only the members that are written for each to-do: id, text and createdAt. The id is fixed
// because the bytes are compared.
Todo plainTodo(const QString& text)
{
    Todo todo;
    todo.id = QUuid(QStringLiteral("{0a0b0c0d-1111-4222-8333-444455556666}"));
    todo.text = text;
    todo.createdAt = utcAt(2026, 1, 2);
    return todo;
}

// The file of one to-do whose members are written as `members` (in the order of their keys).
QByteArray fileOf(const QList<QByteArray>& members)
{
    QByteArray file = "[\n  {\n";
    // A comma follows each member but the last, since JSON allows none before the closing brace.
    for (qsizetype i = 0; i < members.size(); ++i)
        file += "    " + members.at(i) + (i + 1 < members.size() ? ",\n" : "\n");
    return file + "  }\n]\n";
}

// Keys are written with a space on both sides of the colon.
const QByteArray plainCreated = "\"createdAt\" : \"2026-01-02T00:00:00Z\"";
// The id stands in upper case and without braces, although plainTodo builds it from lower case
// with braces.
const QByteArray plainId = "\"id\" : \"0A0B0C0D-1111-4222-8333-444455556666\"";

// The file as the reader reads it: the entries decoded, nothing skipped.
std::vector<Todo> readBack(const QByteArray& bytes)
{
    // A problem in the report gives back an empty list, so a comparison with the expected to-dos
    // fails instead of passing on the entries that could be read; the log then says why.
    RecordFile::Report report;
    std::vector<Todo> todos;
    for (const auto& [number, entry] : RecordFile::entries(bytes, report))
        todos.push_back(Todo::fromJson(entry));
    if (!report.clean())
        qWarning().noquote() << report.problems.join(u'\n');
    return report.clean() ? todos : std::vector<Todo>{};
}

} // namespace

// The to-do file written straight from the records, for texts and dates at their edges: the bytes
// are the ones the file has always held (other programs read and write it), and the reader reads
// them back as the same to-dos.
class TodoFileTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theFileHoldsTheSameBytesAndReadsBack_data()
    {
        QTest::addColumn<Todo>("todo");
        QTest::addColumn<QList<QByteArray>>("members");

        QTest::newRow("line breaks and tabs")
            << plainTodo(QStringLiteral("one\ntwo\r\nthree\tfour"))
            << QList<QByteArray>{plainCreated, plainId, "\"text\" : \"one\\ntwo\\r\\nthree\\tfour\""};
        QTest::newRow("quotes, backslashes, slashes and colons")
            << plainTodo(QStringLiteral("say \"a\": b/c \\ d\\/ //"))
            << QList<QByteArray>{plainCreated, plainId, "\"text\" : \"say \\\"a\\\": b\\/c \\\\ d\\\\\\/ \\/\\/\""};
        QTest::newRow("control characters")
            << plainTodo(QStringLiteral("\x01\b\f\x1f\x7f end"))
            << QList<QByteArray>{plainCreated, plainId, "\"text\" : \"\\u0001\\b\\f\\u001f\x7f end\""};
        // The expected literal is broken after \x9F because the "e" that follows is a hex digit
        // and would be read as part of the escape.
        QTest::newRow("non-ASCII text, from two to four bytes")
            << plainTodo(QStringLiteral("Grüße, 東京 😀"))
            << QList<QByteArray>{plainCreated, plainId,
                                 "\"text\" : \"Gr\xC3\xBC\xC3\x9F"
                                 "e, \xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x98\x80\""};
        // A text that is set but empty is still written as a member; only an optional without a
        // value leaves its key out, as the rows above show.
        QTest::newRow("empty texts") << [] {
            Todo todo = plainTodo(QString());
            todo.note = QString();
            todo.project = QString();
            todo.mail = QString();
            return todo;
        }() << QList<QByteArray>{plainCreated,         plainId,          "\"mail\" : \"\"", "\"note\" : \"\"",
                                        "\"project\" : \"\"", "\"text\" : \"\""};
        // Years keep four digits, so year 1 is written as 0001. The members come in the order of
        // their keys, not in the order they are set here.
        QTest::newRow("every member, the dates and the id at their ends")
            <<
            [] {
                Todo todo = plainTodo(QStringLiteral("Ship it"));
                todo.id = QUuid(QStringLiteral("{ffffffff-ffff-ffff-ffff-ffffffffffff}"));
                todo.createdAt = utcAt(1, 1, 1);
                todo.due = utcAt(9999, 12, 31, 23, 59, 59);
                todo.doneAt = utcAt(9999, 12, 31, 23, 59, 59);
                todo.remindedAt = utcAt(1970, 1, 1);
                todo.note = QStringLiteral("Ask: \"Dana\"\n");
                todo.project = QStringLiteral("/home/me/dev/app");
                todo.mail = QStringLiteral("work:4294967295");
                return todo;
            }()
            << QList<QByteArray>{"\"createdAt\" : \"0001-01-01T00:00:00Z\"",
                                 "\"doneAt\" : \"9999-12-31T23:59:59Z\"",
                                 "\"due\" : \"9999-12-31T23:59:59Z\"",
                                 "\"id\" : \"FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF\"",
                                 "\"mail\" : \"work:4294967295\"",
                                 "\"note\" : \"Ask: \\\"Dana\\\"\\n\"",
                                 "\"project\" : \"\\/home\\/me\\/dev\\/app\"",
                                 "\"remindedAt\" : \"1970-01-01T00:00:00Z\"",
                                 "\"text\" : \"Ship it\""};
        // Dates are turned to UTC before writing: 1 March 01:30 at five hours ahead is 28 February
        // 20:30Z.
        QTest::newRow("dates given in another zone") << [] {
            Todo todo = plainTodo(QStringLiteral("T"));
            todo.createdAt = QDateTime(QDate(2026, 3, 1), QTime(1, 30), QTimeZone(3600 * 5));
            return todo;
        }() << QList<QByteArray>{"\"createdAt\" : \"2026-02-28T20:30:00Z\"", plainId, "\"text\" : \"T\""};
        // Each pair of characters takes four bytes in the file, two for the letter and two for the
        // escaped slash, so 80,000 characters become 160,000 bytes.
        QTest::newRow("a text far longer than the buffer guessed")
            << plainTodo(QStringLiteral("\u00e9/").repeated(40'000))
            << QList<QByteArray>{plainCreated, plainId,
                                 "\"text\" : \"" + QByteArray("\xC3\xA9\\/").repeated(40'000) + '"'};
    }

    void theFileHoldsTheSameBytesAndReadsBack()
    {
        QFETCH(Todo, todo);
        QFETCH(QList<QByteArray>, members);
        // Three checks follow, as each misses something: the bytes fix the format, reading back
        // proves that no value is lost, and the keys are held against toJson(), a second way to
        // write the same record.
        const QByteArray bytes = Todo::fileBytes({todo});
        QCOMPARE(bytes, fileOf(members));
        QCOMPARE(readBack(bytes), std::vector<Todo>{todo});
        // The members the record's field table writes, none left out.
        QCOMPARE(json::parseValue(bytes).toArray().first().toObject().keys(), todo.toJson().keys());
    }

    // Half of a surrogate pair has no UTF-8 form: it is written as its escape, as the file has
    // always held it.
    void anUnpairedSurrogateIsEscaped()
    {
        // Only the D83D directly followed by DE00 is a pair and becomes four UTF-8 bytes. The
        // first D83D is cut off by the "a", DBFF is followed by another high half, and the last
        // D83D ends the text, so these are escaped, as is the DE00 after the "a".
        const QString text = QChar(0xD83D) + QStringLiteral("a") + QChar(0xDE00) + QChar(0xDBFF) + QChar(0xD83D)
            + QChar(0xDE00) + QChar(0xD83D);
        const Todo todo = plainTodo(text);
        const QByteArray bytes = Todo::fileBytes({todo});
        QCOMPARE(bytes,
                 fileOf({plainCreated, plainId, "\"text\" : \"\\ud83da\\ude00\\udbff\xF0\x9F\x98\x80\\ud83d\""}));
    }

    void listsOfNoneAndOfSeveral()
    {
        // An empty list keeps its brackets on two lines, with nothing between them.
        QCOMPARE(Todo::fileBytes({}), QByteArray("[\n]\n"));
        std::vector<Todo> several;
        for (int i = 0; i < 3; ++i) {
            several.push_back(plainTodo(QStringLiteral("To-do %1 for /p/%1").arg(i)));
            // Random ids rule out fixed bytes here, so this list is only checked by reading it
            // back. Only the middle to-do gets a due, which mixes entries with and without that
            // member.
            several.back().id = QUuid::createUuid();
            if (i == 1)
                several.back().due = utcAt(2026, 2, i + 1, 9);
        }
        const QByteArray bytes = Todo::fileBytes(several);
        QCOMPARE(readBack(bytes), several);
    }
};

TAVRIN_TEST(TodoFileTest)
#include "TodoFileTest.moc"
