#include "Tavrin/Goals/Todos.h"
#include "common/Locations.h"
#include "common/RecordFile.h"
#include "tests/support/Calendars.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

using namespace tavrin;

namespace {

// Shared by the helpers and the rule calls, so due moments and "now" are cut into days the same
// way. The zone matters to the rows below: it is behind UTC and changes its clocks in March.
const LocalCalendar todoCalendar = test::calendarIn("America/New_York", Qt::Sunday);

// Also used to build due dates: any text given is read as local time. The default is a Monday
// morning.
QDateTime todoNow(const char* at = "2026-01-05 10:00")
{
    return test::localAt(todoCalendar, at);
}

Todo todoDue(const QString& text, std::optional<QDateTime> due, const char* created = "2026-01-01 09:00")
{
    Todo todo;
    todo.text = text;
    todo.due = std::move(due);
    todo.createdAt = test::localAt(todoCalendar, created);
    return todo;
}

QStringList todoTexts(const std::vector<Todo>& todos)
{
    QStringList all;
    for (const Todo& todo : todos)
        all << todo.text;
    return all;
}

} // namespace

class TodosTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Rows sit on both sides of each border between buckets. Days are counted, not hours: 0 is
    // Today, 1 to 7 is Next 7 Days, 8 and more is Later.
    void bucketAndLabelFollowTheDueDay_data()
    {
        QTest::addColumn<QString>("due"); // empty: no due date
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("bucket");
        QTest::addColumn<QString>("label");
        const QString now = QStringLiteral("2026-01-05 10:00");
        QTest::newRow("yesterday 23:59") << QStringLiteral("2026-01-04 23:59") << now << QStringLiteral("Overdue")
                                         << QStringLiteral("Overdue, Sun, Jan 4");
        QTest::newRow("today 00:00") << QStringLiteral("2026-01-05 00:00") << now << QStringLiteral("Today")
                                     << QStringLiteral("Today");
        QTest::newRow("today 23:59") << QStringLiteral("2026-01-05 23:59") << now << QStringLiteral("Today")
                                     << QStringLiteral("Today");
        QTest::newRow("tomorrow") << QStringLiteral("2026-01-06 08:00") << now << QStringLiteral("Next 7 Days")
                                  << QStringLiteral("Tue, Jan 6");
        // The 5th plus seven is the 12th, and its last minute still belongs. Measured as elapsed
        // time this is 7 days and almost 14 hours, so a plain "within 7 x 24 hours" test would put
        // it in Later.
        QTest::newRow("seven days on, late") << QStringLiteral("2026-01-12 23:59") << now
                                             << QStringLiteral("Next 7 Days") << QStringLiteral("Mon, Jan 12");
        // One minute after the previous row, but the eighth day. Whole 24-hour spans since 10:00
        // on the 5th would still number seven and give the wrong bucket.
        QTest::newRow("eight days on") << QStringLiteral("2026-01-13 00:00") << now << QStringLiteral("Later")
                                       << QStringLiteral("Tue, Jan 13");
        // Title and label differ only in the case of one letter, "Some Time" against "Some time";
        // they are separate texts.
        QTest::newRow("no due date") << QString() << now << QStringLiteral("Some Time") << QStringLiteral("Some time");
        // Late in the evening the local day is still the 5th, while UTC has the 6th.
        QTest::newRow("local evening") << QStringLiteral("2026-01-05 08:00") << QStringLiteral("2026-01-05 22:30")
                                       << QStringLiteral("Today") << QStringLiteral("Today");
        // Clocks go forward on March 8, so the eight days from midnight on the 7th to midnight on
        // the 15th last 191 hours, not 192. Dividing by 24 and dropping the rest would give 7 and
        // the bucket Next 7 Days.
        QTest::newRow("across the clock change")
            << QStringLiteral("2026-03-15 00:00") << QStringLiteral("2026-03-07 12:00") << QStringLiteral("Later")
            << QStringLiteral("Sun, Mar 15");
    }

    void bucketAndLabelFollowTheDueDay()
    {
        QFETCH(QString, due);
        QFETCH(QString, now);
        QFETCH(QString, bucket);
        QFETCH(QString, label);
        // An empty column must become "no due date" before any parsing. The explicit std::optional
        // gives both arms of the conditional a common type.
        const std::optional<QDateTime> dueAt = due.isEmpty()
            ? std::nullopt
            : std::optional(test::localAt(todoCalendar, qPrintable(due)));
        Todo todo = todoDue(QStringLiteral("T"), dueAt);
        const QDateTime at = test::localAt(todoCalendar, qPrintable(now));
        QCOMPARE(todoBucketTitle(Todos::bucket(todo, at, todoCalendar)), bucket);
        QCOMPARE(Todos::dueLabel(todo, at, todoCalendar), label);
        todo.doneAt = at; // done or not, the bucket reads the due day alone
        QCOMPARE(todoBucketTitle(Todos::bucket(todo, at, todoCalendar)), bucket);
    }

    // Titles convert to buckets and back without loss, so a title can stand for its bucket.
    void bucketsAreKnownByTheirTitlesOnly()
    {
        for (const TodoBucket bucket : allTodoBuckets)
            QCOMPARE(todoBucketOf(todoBucketTitle(bucket)), std::optional(bucket));
        QCOMPARE(todoBucketOf(QStringLiteral("Some time")), std::nullopt);
        QCOMPARE(todoBucketOf(QString()), std::nullopt);
    }

    // The sort keys are: dated before undated, then due moment, then creation. Full ties keep
    // their order in the input, so the sort must be stable.
    void openPutsDatedFirstThenByDueThenByCreation()
    {
        Todo done = todoDue(QStringLiteral("done"), todoNow());
        done.doneAt = todoNow();
        const std::vector<Todo> todos{
            todoDue(QStringLiteral("undated late"), std::nullopt, "2026-01-03 09:00"),
            todoDue(QStringLiteral("due 7 created 2"), todoNow("2026-01-07 09:00"), "2026-01-02 09:00"),
            done,
            todoDue(QStringLiteral("undated early"), std::nullopt, "2026-01-02 09:00"),
            todoDue(QStringLiteral("due 6"), todoNow("2026-01-06 09:00")),
            todoDue(QStringLiteral("due 7 created 1"), todoNow("2026-01-07 09:00"), "2026-01-01 09:00"),
            todoDue(QStringLiteral("due 7 created 1, listed later"), todoNow("2026-01-07 09:00"), "2026-01-01 09:00"),
        };
        QCOMPARE(todoTexts(Todos::open(todos)),
                 (QStringList{QStringLiteral("due 6"), QStringLiteral("due 7 created 1"),
                              QStringLiteral("due 7 created 1, listed later"), QStringLiteral("due 7 created 2"),
                              QStringLiteral("undated early"), QStringLiteral("undated late")}));
    }

    void groupedAndDueLeaveDoneAndEmptyBucketsOut()
    {
        Todo doneUndated = todoDue(QStringLiteral("done undated"), std::nullopt);
        doneUndated.doneAt = todoNow();
        const std::vector<Todo> todos{
            todoDue(QStringLiteral("later"), todoNow("2026-02-01 09:00")),
            todoDue(QStringLiteral("today"), todoNow("2026-01-05 18:00")),
            doneUndated,
            todoDue(QStringLiteral("overdue"), todoNow("2026-01-01 09:00")),
        };
        const std::vector<Todos::Group> groups = Todos::grouped(todos, todoNow(), todoCalendar);
        // Must come before the indexing below: a failed QCOMPARE leaves the slot, so groups[2] is
        // not read from a shorter vector.
        QCOMPARE(groups.size(), size_t(3));
        QCOMPARE(groups[0].bucket, TodoBucket::Overdue);
        QCOMPARE(groups[1].bucket, TodoBucket::Today);
        QCOMPARE(groups[2].bucket, TodoBucket::Later);
        QCOMPARE(todoTexts(groups[2].todos), QStringList{QStringLiteral("later")});
        QCOMPARE(todoTexts(Todos::due(todos, todoNow(), todoCalendar)),
                 (QStringList{QStringLiteral("overdue"), QStringLiteral("today")}));
    }

    void noRemindersBeforeEightAndOnlyOnce_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<QStringList>("reminded");
        QTest::newRow("07:59") << QStringLiteral("2026-01-05 07:59") << QStringList();
        QTest::newRow("08:00") << QStringLiteral("2026-01-05 08:00")
                               << QStringList{QStringLiteral("overdue"), QStringLiteral("today")};
        QTest::newRow("23:30") << QStringLiteral("2026-01-05 23:30")
                               << QStringList{QStringLiteral("overdue"), QStringLiteral("today")};
    }

    void noRemindersBeforeEightAndOnlyOnce()
    {
        QFETCH(QString, now);
        QFETCH(QStringList, reminded);
        // Overdue and open, so only remindedAt keeps it out: a reminder given on the 2nd is not
        // repeated on the 5th.
        Todo remindedBefore = todoDue(QStringLiteral("reminded"), todoNow("2026-01-02 09:00"));
        remindedBefore.remindedAt = todoNow("2026-01-02 09:00");
        // Has no remindedAt, which leaves doneAt as the sole reason for skipping it.
        Todo done = todoDue(QStringLiteral("done"), todoNow("2026-01-02 09:00"));
        done.doneAt = todoNow("2026-01-03 09:00");
        // "today" is listed ahead of "overdue", yet the expected rows have them the other way
        // round, so the result does not simply follow the input.
        const std::vector<Todo> todos{todoDue(QStringLiteral("today"), todoNow("2026-01-05 12:00")), remindedBefore,
                                      done, todoDue(QStringLiteral("overdue"), todoNow("2026-01-04 12:00")),
                                      todoDue(QStringLiteral("tomorrow"), todoNow("2026-01-06 12:00"))};
        QCOMPARE(todoTexts(Todos::toRemind(todos, test::localAt(todoCalendar, qPrintable(now)), todoCalendar)),
                 reminded);
    }

    void theFileNameFollowsTheBundle_data()
    {
        QTest::addColumn<QString>("bundle");
        QTest::addColumn<QString>("name");
        QTest::newRow("release") << locations::releaseBundleIdentifier() << QStringLiteral("todos.json");
        QTest::newRow("unbundled") << QStringLiteral("unbundled") << QStringLiteral("todos-unbundled.json");
        QTest::newRow("other") << QStringLiteral("org.example.Test") << QStringLiteral("todos-org.example.Test.json");
    }

    void theFileNameFollowsTheBundle()
    {
        QFETCH(QString, bundle);
        QFETCH(QString, name);
        const QString path = Todos::filePath(bundle);
        QCOMPARE(QFileInfo(path).fileName(), name);
        QCOMPARE(QFileInfo(path).absolutePath(), locations::supportDir());
    }

    void theFileHoldsSortedKeysWholeSecondsAndNoAbsentValues()
    {
        const QString path = QDir(test::homeDir()).filePath(QStringLiteral("todo-file/todos.json"));
        // The 250 milliseconds are there to be lost: the file keeps whole seconds, so this is
        // written as 09:30:15Z.
        Todo full = todoDue(QStringLiteral("Ship it"), QDateTime(QDate(2026, 1, 5), QTime(9, 30, 15, 250), Qt::UTC));
        full.id = QUuid(QStringLiteral("{6f1b1c2e-6a59-4d7e-9a11-0c1d2e3f4a5b}"));
        full.createdAt = QDateTime(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC);
        full.project = QStringLiteral("/w/app");
        full.mail = QStringLiteral("work:42");
        full.note = QStringLiteral("Ask Dana first");
        Todo bare = todoDue(QStringLiteral("Bare"), std::nullopt);
        RecordFile file(path);
        QVERIFY(file.save(std::vector<Todo>{full, bare}));
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(written.readAll());
        QVERIFY2(text.contains(QStringLiteral("\n  {\n    \"createdAt\" : \"2026-01-01T08:00:00Z\",\n")),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("\"due\" : \"2026-01-05T09:30:15Z\"")));
        // The id was given in lower case with braces; it is written in upper case without them.
        QVERIFY(text.contains(QStringLiteral("\"id\" : \"6F1B1C2E-6A59-4D7E-9A11-0C1D2E3F4A5B\"")));
        // Slashes are escaped in the file, so /w/app appears there as \/w\/app.
        QVERIFY(text.contains(QStringLiteral("\"project\" : \"\\/w\\/app\"")));
        QVERIFY(text.indexOf(QStringLiteral("\"createdAt\"")) < text.indexOf(QStringLiteral("\"due\"")));
        QVERIFY(!text.contains(QStringLiteral("null")));
        QVERIFY(text.contains(QStringLiteral("\"note\" : \"Ask Dana first\"")));
        QCOMPARE(text.count(QStringLiteral("\"note\"")), 1); // the bare one has none

        RecordFile::Report report;
        const std::vector<Todo> read = file.load<Todo>(report);
        QVERIFY(report.clean());
        QCOMPARE(read.size(), size_t(2));
        // Drops the fraction from the expected value as saving did; otherwise comparing the whole
        // record would fail on 250 milliseconds.
        full.due = QDateTime(QDate(2026, 1, 5), QTime(9, 30, 15), Qt::UTC);
        QCOMPARE(read[0], full);
        QCOMPARE(read[1].text, QStringLiteral("Bare"));
        // Missing keys come back as empty optionals, not as empty strings or invalid dates.
        QVERIFY(!read[1].due && !read[1].project && !read[1].note);
    }

    // The whole file, byte for byte: other programs read and write it too.
    void theFileIsWrittenExactly()
    {
        // Fields are set in a different order from the expected text, whose keys are sorted:
        // "doneAt" stands before "due" because o precedes u.
        Todo full;
        full.id = QUuid(QStringLiteral("{6f1b1c2e-6a59-4d7e-9a11-0c1d2e3f4a5b}"));
        full.text = QStringLiteral("Ship it");
        full.due = QDateTime(QDate(2026, 1, 5), QTime(9, 30, 15), Qt::UTC);
        full.note = QStringLiteral("Ask Dana first");
        full.project = QStringLiteral("/w/app");
        full.mail = QStringLiteral("work:42");
        full.createdAt = QDateTime(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC);
        full.doneAt = QDateTime(QDate(2026, 1, 6), QTime(10, 0), Qt::UTC);
        full.remindedAt = QDateTime(QDate(2026, 1, 5), QTime(8, 0), Qt::UTC);
        Todo bare;
        bare.id = QUuid(QStringLiteral("{0a0b0c0d-1111-4222-8333-444455556666}"));
        bare.text = QStringLiteral("Bare");
        bare.createdAt = QDateTime(QDate(2026, 1, 2), QTime(0, 0), Qt::UTC);
        // The expected bytes include the line break after the closing bracket, and the second
        // record shows that unset fields leave no key behind.
        QCOMPARE(Todo::fileBytes({full, bare}),
                 QByteArray("[\n"
                            "  {\n"
                            "    \"createdAt\" : \"2026-01-01T08:00:00Z\",\n"
                            "    \"doneAt\" : \"2026-01-06T10:00:00Z\",\n"
                            "    \"due\" : \"2026-01-05T09:30:15Z\",\n"
                            "    \"id\" : \"6F1B1C2E-6A59-4D7E-9A11-0C1D2E3F4A5B\",\n"
                            "    \"mail\" : \"work:42\",\n"
                            "    \"note\" : \"Ask Dana first\",\n"
                            "    \"project\" : \"\\/w\\/app\",\n"
                            "    \"remindedAt\" : \"2026-01-05T08:00:00Z\",\n"
                            "    \"text\" : \"Ship it\"\n"
                            "  },\n"
                            "  {\n"
                            "    \"createdAt\" : \"2026-01-02T00:00:00Z\",\n"
                            "    \"id\" : \"0A0B0C0D-1111-4222-8333-444455556666\",\n"
                            "    \"text\" : \"Bare\"\n"
                            "  }\n"
                            "]\n"));
    }

    // The unknown key "extra" must not make decoding fail either, so entries may carry keys this
    // program does not know.
    void readingTakesNullAsAbsentAndEitherCaseOfIds()
    {
        const QJsonObject object{{QStringLiteral("id"), QStringLiteral("6f1b1c2e-6a59-4d7e-9a11-0c1d2e3f4a5b")},
                                 {QStringLiteral("text"), QStringLiteral("T")},
                                 {QStringLiteral("createdAt"), QStringLiteral("2026-01-01T08:00:00Z")},
                                 {QStringLiteral("due"), QJsonValue::Null},
                                 {QStringLiteral("extra"), 3}};
        const Todo todo = Todo::fromJson(object);
        QVERIFY(!todo.due);
        QCOMPARE(todo.id, QUuid(QStringLiteral("{6f1b1c2e-6a59-4d7e-9a11-0c1d2e3f4a5b}")));
    }

    // Each row spoils one key of an otherwise valid entry, so a refusal can only come from that
    // key.
    void aBrokenEntryIsRefused_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value"); // undefined: the key is missing
        QTest::newRow("no createdAt") << QStringLiteral("createdAt") << QJsonValue(QJsonValue::Undefined);
        // A due date may be absent or null, but a value that cannot be read as a date is an error,
        // not "no due date".
        QTest::newRow("bad date") << QStringLiteral("due") << QJsonValue(QStringLiteral("tomorrow"));
        QTest::newRow("bad id") << QStringLiteral("id") << QJsonValue(QStringLiteral("12"));
        // A number is refused rather than turned into the text "5".
        QTest::newRow("text not a string") << QStringLiteral("text") << QJsonValue(5);
    }

    void aBrokenEntryIsRefused()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QJsonObject object{{QStringLiteral("id"), QStringLiteral("6F1B1C2E-6A59-4D7E-9A11-0C1D2E3F4A5B")},
                           {QStringLiteral("text"), QStringLiteral("T")},
                           {QStringLiteral("createdAt"), QStringLiteral("2026-01-01T08:00:00Z")}};
        if (value.isUndefined())
            object.remove(key);
        else
            object.insert(key, value);
        QVERIFY_THROWS_EXCEPTION(json::DecodeError, Todo::fromJson(object));
    }
};

// A Q_OBJECT class declared in a .cpp needs its moc output included after the class; without it
// the meta-object code is missing at link time.
TAVRIN_TEST(TodosTest)
#include "TodosTest.moc"
