#include "Tavrin/Goals/TodoStore.h"
#include "Tavrin/Goals/DueDays.h"
#include "Tavrin/Goals/GoalStore.h"
#include "Tavrin/Goals/Todos.h"
#include "Tavrin/ReadModel/DisplayTodoReading.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/TodoReading.h"
#include "Tavrin/Store/DayWatch.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "tests/support/Calendars.h"
#include "tests/support/HostilePlace.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/FakeNotificationCenter.h"
#include "tests/support/store/StoreFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

using namespace tavrin;

namespace {

const LocalCalendar sliceCalendar = test::calendarIn("Europe/Berlin");

QDateTime sliceAt(const char* text)
{
    return test::localAt(sliceCalendar, text);
}

// A store at a fixed time with the to-do slice attached. The members are built from top to bottom
// and destroyed in reverse, so their order matters: attached() needs now and the fixture, and the
// store's clock refers to now through this. For the same reason the object has to stay where it
// was built.
struct TodoSlice {
    // Outlives the store, which reads it.
    QDateTime now = sliceAt("2026-12-09 09:00");
    test::StoreFixture fixture;
    // The initializer runs attached(), so the clock and the calendar are in place by the time a
    // test gets the slice.
    TodoStore& todos = attached();

    TodoStore& attached()
    {
        // Reads now afresh at each call, so a test that assigns to now moves the store's time.
        fixture.store().setClock([this] { return now; });
        fixture.store().clock().setCalendar([] { return sliceCalendar; });
        return fixture.store().attach<TodoStore>();
    }
    QString status() { return fixture.store().state().statusLine(); }
};

Todo sliceTodo(const QString& text, std::optional<QDateTime> due)
{
    Todo todo;
    todo.text = text;
    todo.due = std::move(due);
    todo.createdAt = sliceAt("2026-12-01 09:00");
    return todo;
}

// The file as the store reads it, each due on its day in the store's calendar.
std::vector<Todo> todosOnDisk()
{
    RecordFile::Report report;
    std::vector<Todo> todos = RecordFile(TodoStore::todosFilePath()).load<Todo>(report);
    DueDays::settle(todos, sliceCalendar);
    return todos;
}

QStringList sliceTexts(const std::vector<Todo>& todos)
{
    QStringList all;
    for (const Todo& todo : todos)
        all << todo.text;
    return all;
}

} // namespace

class TodoStoreTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls the slot with this name before each test function and before each row of its
    // data. Removing the whole folder also clears copies kept aside and anything else an earlier
    // test put there.
    void init() { QDir(QFileInfo(TodoStore::todosFilePath()).absolutePath()).removeRecursively(); }

    void sliceLoadsAtStartUp()
    {
        test::StoreFixture fixture;
        fixture.store().attach<TodoStore>();
        const QStringList steps = fixture.store().startup().names();
        QVERIFY(steps.contains(QStringLiteral("loadTodos")));
        // indexOf gives -1 for a name that is not there. A missing refreshCache fails this check,
        // but a missing loadTodos would pass it, hence the check above.
        QVERIFY(steps.indexOf(QStringLiteral("loadTodos")) < steps.indexOf(QStringLiteral("refreshCache")));
    }

    void newTodoOnlyAsksForTheEditor_data()
    {
        QTest::addColumn<QString>("given"); // empty: no due date given
        QTest::addColumn<QString>("expected");
        // The clock stands at 9 December 09:00, so the default is the start of the 10th and not 24
        // hours later.
        QTest::newRow("none: tomorrow at midnight") << QString() << QStringLiteral("2026-12-10 00:00");
        QTest::newRow("given: kept as it is")
            << QStringLiteral("2026-12-20 17:45") << QStringLiteral("2026-12-20 17:45");
    }

    void newTodoOnlyAsksForTheEditor()
    {
        QFETCH(QString, given);
        QFETCH(QString, expected);
        TodoSlice slice;
        QSignalSpy sheet(&slice.todos, &TodoStore::todoSheetChanged);
        const std::optional<QDateTime> due = given.isEmpty() ? std::nullopt : std::optional(sliceAt(qPrintable(given)));
        slice.todos.newTodo(QStringLiteral("Call"), due, QStringLiteral("/w/app"), QStringLiteral("work:7"));
        QCOMPARE(sheet.count(), 1);
        // The request is copied out of the optional, after the count above has shown that the
        // sheet was asked for once.
        const TodoSheetRequest request = *slice.todos.todoSheet();
        QVERIFY(request.isNew);
        QCOMPARE(request.todo.due, std::optional(sliceAt(qPrintable(expected))));
        QCOMPARE(request.todo.project, std::optional(QStringLiteral("/w/app")));
        QCOMPARE(request.todo.mail, std::optional(QStringLiteral("work:7")));
        QCOMPARE(request.todo.createdAt, slice.now);
        // Asking for the editor must leave no trace: the to-do is neither in the list nor in a
        // file until it is saved.
        QVERIFY(slice.todos.todos().empty());
        QVERIFY(!QFileInfo::exists(TodoStore::todosFilePath()));
    }

    void theCalendarAsksForANewToDoOnADayOrWithoutOne()
    {
        test::StoreFixture fixture;
        GoalStore& goals = fixture.store().attach<GoalStore>();
        TodoStore& todos = fixture.store().attach<TodoStore>();
        // The request is made on the goal store and shows up on the to-do store. The test links
        // the two in no way beyond attaching both to one store.
        goals.requestNewTodo(sliceAt("2026-12-15 00:00"));
        QVERIFY(todos.todoSheet() && todos.todoSheet()->isNew);
        QCOMPARE(todos.todoSheet()->todo.due, std::optional(sliceAt("2026-12-15 00:00")));
        // No day given here means a to-do without a due date. That differs from newTodo(), which
        // turns a missing due into tomorrow.
        goals.requestNewTodo(std::nullopt);
        QCOMPARE(todos.todoSheet()->todo.due, std::nullopt);
    }

    // The slice follows the store's calendar as the day watch sees it: a new zone moves where a
    // new to-do's default due day begins.
    void aNewZoneMovesTheDefaultDueDay()
    {
        test::StoreFixture fixture;
        const QDateTime now = sliceAt("2026-12-09 09:00");
        LocalCalendar system = test::calendarIn("Europe/Berlin");
        fixture.store().setClock([now] { return now; });
        // The calendar is captured by reference, so assigning to system below looks to the store
        // like a change of the computer's zone.
        fixture.store().clock().setCalendar([&system] { return system; });
        DayWatch& watch = fixture.store().attachOnce<DayWatch>();
        TodoStore& todos = fixture.store().attach<TodoStore>();
        for (const char* zone : {"Asia/Tokyo", "America/New_York"}) {
            system = test::calendarIn(zone);
            // The new zone is taken up when the watch looks, so this has to come before the new
            // to-do.
            watch.check();
            todos.newTodo(QStringLiteral("Call"), std::nullopt, std::nullopt, std::nullopt);
            QVERIFY(todos.todoSheet());
            // At 09:00 in Berlin it is 17:00 in Tokyo and 03:00 in New York, still 9 December in
            // both. The due day is the 10th each time, but it begins 14 hours later in New York
            // than in Tokyo.
            const QDateTime tomorrow(now.toTimeZone(system.zone).date().addDays(1), QTime(0, 0), system.zone);
            QCOMPARE(todos.todoSheet()->todo.due, std::optional(tomorrow));
        }
    }

    void savingAppendsOrReplacesInPlaceAndFeedsTheCalendar()
    {
        TodoSlice slice;
        QSignalSpy changed(&slice.todos, &TodoStore::todosChanged);
        Todo first = sliceTodo(QStringLiteral("First"), sliceAt("2026-12-12 09:00"));
        slice.todos.saveTodo(first);
        slice.todos.saveTodo(sliceTodo(QStringLiteral("Second"), sliceAt("2026-12-10 09:00")));
        first.text = QStringLiteral("First, changed");
        // The id is known by now, so this replaces the entry at its old place; the list below
        // still starts with it.
        slice.todos.saveTodo(first);
        QCOMPARE(sliceTexts(slice.todos.todos()),
                 (QStringList{QStringLiteral("First, changed"), QStringLiteral("Second")}));
        QCOMPARE(todosOnDisk(), slice.todos.todos());
        // One signal for each save, whether it appended or replaced.
        QCOMPARE(changed.count(), 3);
        // The goals calendar shows the open ones in open order.
        QCOMPARE(slice.todos.calendarTodos().size(), size_t(2));
        // The calendar's order goes by due date: Second is due on the 10th and First on the 12th,
        // although First leads the stored list.
        QCOMPARE(slice.todos.calendarTodos().front().text, QStringLiteral("Second"));
    }

    // The read model's glance: the open to-dos by due date, undated last, and how many are due.
    void theReadModelGlancesAtTheOpenToDos()
    {
        TodoSlice slice;
        slice.todos.saveTodo(sliceTodo(QStringLiteral("Someday"), std::nullopt));
        slice.todos.saveTodo(sliceTodo(QStringLiteral("Next week"), sliceAt("2026-12-16 09:00")));
        slice.todos.saveTodo(sliceTodo(QStringLiteral("Overdue"), sliceAt("2026-12-07 09:00")));
        Todo done = sliceTodo(QStringLiteral("Done"), sliceAt("2026-12-08 09:00"));
        done.doneAt = sliceAt("2026-12-08 10:00");
        slice.todos.saveTodo(done);
        const DisplayTodoReading* reading = ProjectReadModel::find<DisplayTodoReading>(slice.fixture.store());
        QVERIFY(reading);
        QStringList titles;
        for (const DisplayTodo& todo : reading->openTodos()) {
            titles << todo.text;
            QVERIFY(!todo.id.isNull());
        }
        QCOMPARE(titles, (QStringList{u"Overdue"_qs, u"Next week"_qs, u"Someday"_qs}));
        // Only the to-do of 7 December counts. The 16th is still to come, the undated one is never
        // due, and the done one is left out although its day has passed.
        QCOMPARE(reading->dueTodos(slice.now).size(), std::size_t(1));
    }

    // What the other features read: the open to-dos in their order with the day each is due at
    // the moment asked, their projects, the mails of every to-do (a done one's too), and a call
    // after each change.
    void theOtherFeaturesReadTheOpenToDosAndTheirMails()
    {
        TodoSlice slice;
        const TodoReading* reading = ProjectReadModel::find<TodoReading>(slice.fixture.store());
        QVERIFY(reading);
        int changes = 0;
        QObject context;
        reading->watchTodos(&context, [&changes] { ++changes; });
        slice.todos.saveTodo(sliceTodo(QStringLiteral("Someday"), std::nullopt));
        Todo today = sliceTodo(QStringLiteral("Call back"), sliceAt("2026-12-09 18:00"));
        today.project = QStringLiteral("/w/kiosk");
        today.mail = QStringLiteral("a1b2:7");
        slice.todos.saveTodo(today);
        slice.todos.saveTodo(sliceTodo(QStringLiteral("Overdue"), sliceAt("2026-12-07 09:00")));
        Todo done = sliceTodo(QStringLiteral("Done"), sliceAt("2026-12-08 09:00"));
        done.doneAt = sliceAt("2026-12-08 10:00");
        done.mail = QStringLiteral("a1b2:9");
        slice.todos.saveTodo(done);
        // Each of the four saves made one call, the save of a done to-do included.
        QCOMPARE(changes, 4);

        const std::vector<OpenTodo> open = reading->openTodos(slice.now);
        QCOMPARE(open.size(), std::size_t(3));
        QCOMPARE(open[0].text, u"Overdue"_qs);
        QVERIFY2(open[0].due.startsWith(u"Overdue, "_qs), qPrintable(open[0].due));
        // Due at 18:00 and asked at 09:00 reads as "Today": the label goes by the day, not by the
        // hour.
        QCOMPARE(open[1], (OpenTodo{u"Call back"_qs, u"Today"_qs, u"/w/kiosk"_qs}));
        QCOMPARE(open[2], (OpenTodo{u"Someday"_qs, u"Some time"_qs, std::nullopt}));
        // A day later the same to-do is due no more today.
        QVERIFY(reading->openTodos(sliceAt("2026-12-10 09:00"))[1].due.startsWith(u"Overdue, "_qs));
        QCOMPARE(reading->mailsTaken(), (QSet<QString>{u"a1b2:7"_qs, u"a1b2:9"_qs}));
    }

    // A to-do is reminded again only when its due date moved.
    void savingClearsTheReminderOnlyWhenTheDueDateMoves_data()
    {
        QTest::addColumn<QString>("newDue"); // empty: no due date
        QTest::addColumn<bool>("keepsMark");
        QTest::newRow("unchanged") << QStringLiteral("2026-12-09 10:00") << true;
        QTest::newRow("moved") << QStringLiteral("2026-12-10 10:00") << false;
        QTest::newRow("removed") << QString() << false;
    }

    void savingClearsTheReminderOnlyWhenTheDueDateMoves()
    {
        QFETCH(QString, newDue);
        QFETCH(bool, keepsMark);
        TodoSlice slice;
        Todo todo = sliceTodo(QStringLiteral("T"), sliceAt("2026-12-09 10:00"));
        // A mark set by the caller on a new to-do is stored as it is; there is no earlier due date
        // to compare with.
        todo.remindedAt = slice.now;
        slice.todos.saveTodo(todo);
        todo.due = newDue.isEmpty() ? std::nullopt : std::optional(sliceAt(qPrintable(newDue)));
        // The local copy still carries the mark. It is the save that has to compare the due with
        // the stored one and drop the mark if they differ.
        slice.todos.saveTodo(todo);
        QCOMPARE(slice.todos.todos().front().remindedAt.has_value(), keepsMark);
        QCOMPARE(todosOnDisk().front().remindedAt.has_value(), keepsMark);

        // Adding a due date to an undated one counts as a move, too.
        Todo undated = sliceTodo(QStringLiteral("U"), std::nullopt);
        undated.remindedAt = slice.now;
        slice.todos.saveTodo(undated);
        undated.due = slice.now;
        slice.todos.saveTodo(undated);
        QVERIFY(!slice.todos.todo(undated.id)->remindedAt);
    }

    void doneRenewsItsTimeAndUnknownIdsWriteNothing()
    {
        TodoSlice slice;
        const Todo todo = sliceTodo(QStringLiteral("T"), std::nullopt);
        slice.todos.saveTodo(todo);
        slice.todos.setTodoDone(todo.id, true);
        QCOMPARE(slice.todos.todo(todo.id)->doneAt, std::optional(slice.now));
        // Marking a done to-do as done again is not skipped: doneAt moves from 09:00 to 09:01.
        slice.now = slice.now.addSecs(60);
        slice.todos.setTodoDone(todo.id, true);
        QCOMPARE(todosOnDisk().front().doneAt, std::optional(slice.now.toUTC()));
        slice.todos.setTodoDone(todo.id, false);
        QVERIFY(todosOnDisk().front().open());

        // With the file gone, its presence tells whether a call wrote anything.
        QVERIFY(QFile::remove(TodoStore::todosFilePath()));
        QSignalSpy changed(&slice.todos, &TodoStore::todosChanged);
        slice.todos.setTodoDone(QUuid::createUuid(), true);
        QCOMPARE(changed.count(), 0);
        QVERIFY(!QFileInfo::exists(TodoStore::todosFilePath()));
        // Deleting an unknown id still writes the list.
        slice.todos.deleteTodo(QUuid::createUuid());
        // The list in memory is what gets written, so the to-do is back in the file although the
        // file had been removed.
        QCOMPARE(sliceTexts(todosOnDisk()), QStringList{QStringLiteral("T")});
        slice.todos.deleteTodo(todo.id);
        QVERIFY(todosOnDisk().empty());
    }

    void aFailedWriteKeepsTheChangeAndSaysSo()
    {
        TodoSlice slice;
        // A file where the support folder should be: no folder, no to-do file.
        const QString folder = QFileInfo(TodoStore::todosFilePath()).absolutePath();
        // init() has removed the folder, so its path is free for a plain file.
        test::writeFile(folder, "in the way");
        slice.todos.saveTodo(sliceTodo(QStringLiteral("Unsaved"), std::nullopt));
        // Clears the way again, so that the next save can succeed.
        QVERIFY(QFile::remove(folder));
        const QString status = slice.status();
        QVERIFY2(status.startsWith(QStringLiteral("⚠️ To-dos not saved (")) && status.endsWith(QLatin1Char(')')),
                 qPrintable(status));
        QCOMPARE(sliceTexts(slice.todos.todos()), QStringList{QStringLiteral("Unsaved")});
        slice.todos.saveTodo(sliceTodo(QStringLiteral("Next"), std::nullopt));
        // The save that works writes the whole list, so the to-do whose own write failed reaches
        // the disk with it.
        QCOMPARE(sliceTexts(todosOnDisk()), (QStringList{QStringLiteral("Unsaved"), QStringLiteral("Next")}));
    }

    // The to-do file linked to a text of the user's or another list: neither is written over.
    void aLinkedToDoFileIsWrittenOnlyWhereToDosAre_data()
    {
        QTest::addColumn<QByteArray>("held");
        QTest::addColumn<bool>("written");
        QTest::newRow("a text") << QByteArray("milk\neggs\n") << false;
        // Valid JSON and even a list is not enough: the entries have to be to-dos.
        QTest::newRow("a list of numbers") << QByteArray("[1, 2]") << false;
        QTest::newRow("to-dos") << QByteArray(R"([{"id":"6F1B1C2E-6A59-4D7E-9A11-0C1D2E3F4A5B","text":"Old",)"
                                              R"("createdAt":"2026-12-01T08:00:00Z"}])")
                                << true;
    }
    void aLinkedToDoFileIsWrittenOnlyWhereToDosAre()
    {
        QFETCH(QByteArray, held);
        QFETCH(bool, written);
        // The target lies outside the folder that init() clears, and the name of the row keeps the
        // rows apart.
        const QString target = test::homeDir() + "/notes/" + QTest::currentDataTag();
        test::makePlace(test::Place::linkToFile, TodoStore::todosFilePath(), target, held);
        TodoSlice slice;
        const Result<void> saved = slice.todos.saveTodo(sliceTodo(QStringLiteral("Call Ada"), std::nullopt));
        // Holds for every row: a write goes through the link and does not put a plain file in its
        // place.
        QVERIFY(QFileInfo(TodoStore::todosFilePath()).isSymLink());
        if (written) {
            QVERIFY2(saved, qPrintable(saved.error()));
            QVERIFY(test::readFile(target).contains("Call Ada"));
            return;
        }
        QVERIFY(!saved);
        QVERIFY2(slice.status().startsWith(QStringLiteral("⚠️ To-dos not saved (")), qPrintable(slice.status()));
        QVERIFY2(saved.error().contains(u"it is a link to "_qs + target + u", which does not hold to-dos"_qs),
                 qPrintable(saved.error()));
        // A refused save leaves the bytes of the other file as they were.
        QCOMPARE(test::readFile(target), held);
    }

    // One broken entry costs only itself; the file is kept aside before anything overwrites it.
    void loadingSkipsABrokenEntryAndKeepsTheFile()
    {
        // The second entry lacks the id and createdAt, so it cannot become a to-do, while the
        // first one is complete.
        const QByteArray original = "[{\"id\":\"6F1B1C2E-6A59-4D7E-9A11-0C1D2E3F4A5B\",\"text\":\"Good\","
                                    "\"createdAt\":\"2026-12-01T00:00:00Z\"},{\"text\":\"No id, no createdAt\"}]";
        test::writeFile(TodoStore::todosFilePath(), original);
        TodoSlice slice;
        slice.todos.loadTodos();
        QCOMPARE(sliceTexts(slice.todos.todos()), QStringList{QStringLiteral("Good")});
        const QString status = slice.status();
        QVERIFY2(status.startsWith(QStringLiteral("⚠️ To-dos file: 1 unreadable entry skipped, kept as todos-")),
                 qPrintable(status));
        const QStringList aside = QDir(QFileInfo(TodoStore::todosFilePath()).absolutePath())
                                      .entryList({QFileInfo(TodoStore::todosFilePath()).fileName()
                                                  + QStringLiteral(".unreadable-*")});
        QCOMPARE(aside.size(), 1);
        // The file's own name, ".unreadable-" and the seconds since 1970 of the copy.
        const QString named = QRegularExpression::escape(QFileInfo(TodoStore::todosFilePath()).fileName())
            + QStringLiteral("\\.unreadable-\\d{10}$");
        // The pattern is bound at both ends, so nothing may stand before the file's name or after
        // the ten digits.
        QVERIFY2(QRegularExpression(u'^' + named).match(aside.front()).hasMatch(), qPrintable(aside.front()));
        QCOMPARE(
            test::readFile(QFileInfo(TodoStore::todosFilePath()).absolutePath() + QLatin1Char('/') + aside.front()),
            original);
        // The list keeps saying it, and the next start, finding the same bad entry, keeps no
        // second copy of the same bytes.
        QCOMPARE(slice.todos.loadProblem(), std::optional(status));
        // A second store on the same folder stands for the next start. The file still holds the
        // broken entry, since nothing has been saved in between.
        TodoSlice next;
        next.todos.loadTodos();
        // The same text as before, word for word, so it names the first copy and not a new one.
        QCOMPARE(next.todos.loadProblem(), std::optional(status));
        QCOMPARE(QDir(QFileInfo(TodoStore::todosFilePath()).absolutePath())
                     .entryList({QFileInfo(TodoStore::todosFilePath()).fileName() + QStringLiteral(".unreadable-*")}),
                 aside);
    }

    // A due written as a day alone is read as that day.
    void aDayAloneIsADue()
    {
        test::writeFile(TodoStore::todosFilePath(),
                        "[{\"id\":\"6F1B1C2E-6A59-4D7E-9A11-0C1D2E3F4A5B\",\"text\":\"Dated\","
                        "\"createdAt\":\"2026-12-01T00:00:00Z\",\"due\":\"2027-03-01\"}]");
        TodoSlice slice;
        slice.todos.loadTodos();
        // The short form is accepted without a report, so the file is not treated as damaged.
        QCOMPARE(slice.todos.loadProblem(), std::nullopt);
        QCOMPARE(slice.todos.todos().size(), std::size_t(1));
        // The day begins at midnight in the store's calendar, here Berlin, and not at midnight
        // UTC.
        QCOMPARE(slice.todos.todos().front().due, std::optional(sliceAt("2027-03-01 00:00")));
    }

    // A to-do due Friday in Berlin is due Friday after a restart in New York, not "Overdue, Thu".
    void aDueDayStaysAcrossAZoneChange()
    {
        {
            TodoSlice berlin;
            // Midnight on Friday in Berlin is 18:00 on Thursday in New York. Kept as a bare
            // moment, the due would slip back a day.
            berlin.todos.saveTodo(sliceTodo(QStringLiteral("Friday"), sliceAt("2026-12-11 00:00")));
        }
        const LocalCalendar newYork = test::calendarIn("America/New_York");
        TodoSlice slice;
        slice.fixture.store().clock().setCalendar([newYork] { return newYork; });
        slice.todos.loadTodos();
        const QDateTime friday = test::localAt(newYork, "2026-12-11 09:00");
        QCOMPARE(Todos::dueLabel(slice.todos.todos().front(), friday, newYork), QStringLiteral("Today"));
        QCOMPARE(newYork.dayOf(*slice.todos.todos().front().due), QDate(2026, 12, 11));
    }

    // A to-do typed into the file by hand is not lost by the next change made here.
    void aHandEditIsKeptByTheNextChange()
    {
        TodoSlice slice;
        slice.todos.saveTodo(sliceTodo(QStringLiteral("Ours"), std::nullopt));
        const QString path = TodoStore::todosFilePath();
        QJsonArray onDisk = QJsonDocument::fromJson(test::readFile(path)).array();
        onDisk.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("6F1B1C2E-6A59-4D7E-9A11-0C1D2E3F4A5B")},
                                  {QStringLiteral("text"), QStringLiteral("Typed")},
                                  {QStringLiteral("createdAt"), QStringLiteral("2026-12-01T00:00:00Z")}});
        test::writeFile(path, QJsonDocument(onDisk).toJson());
        // The list in memory does not know "Typed" yet, so writing it out alone would lose that
        // entry.
        slice.todos.setTodoDone(slice.todos.todos().front().id, true);
        QCOMPARE(sliceTexts(todosOnDisk()), (QStringList{QStringLiteral("Ours"), QStringLiteral("Typed")}));
        QVERIFY(!todosOnDisk().front().open());
        // The file is right at once, but the list in memory may follow later, so QTRY_COMPARE
        // keeps the event loop turning until it matches or the time is up.
        QTRY_COMPARE(sliceTexts(slice.todos.todos()), (QStringList{QStringLiteral("Ours"), QStringLiteral("Typed")}));
    }

    void aFileThatIsNoListLoadsEmptyAndIsKeptAside()
    {
        test::writeFile(TodoStore::todosFilePath(), "{not json");
        TodoSlice slice;
        slice.todos.loadTodos();
        QVERIFY(slice.todos.todos().empty());
        QVERIFY2(slice.status().startsWith(QStringLiteral("⚠️ To-dos file: file unreadable, kept as ")),
                 qPrintable(slice.status()));
        // The unreadable file itself stays as it was; loading does not replace it with an empty
        // list.
        QCOMPARE(test::readFile(TodoStore::todosFilePath()), QByteArray("{not json"));
    }

    void aMissingFileLoadsEmptyWithoutAWord()
    {
        TodoSlice slice;
        const QString before = slice.status();
        slice.todos.loadTodos();
        QVERIFY(slice.todos.todos().empty());
        // A first start is no problem to report, so the status line stays as it was.
        QCOMPARE(slice.status(), before);
        // Neither an empty to-do file nor a copy kept aside may appear. A folder that does not
        // exist gives an empty list here too.
        QCOMPARE(QDir(QFileInfo(TodoStore::todosFilePath()).absolutePath()).entryList(QDir::Files).size(), 0);
    }

    void remindingNamesTheDueOnesOnce_data()
    {
        QTest::addColumn<int>("due");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::newRow("one") << 1 << QStringLiteral("To-do for today") << QStringLiteral("T0");
        QTest::newRow("three") << 3 << QStringLiteral("3 to-dos for today") << QStringLiteral("T0\nT1\nT2");
        // The title counts all five, but the body names three and closes with an ellipsis.
        QTest::newRow("five") << 5 << QStringLiteral("5 to-dos for today") << QStringLiteral("T0\nT1\nT2\n…");
    }

    void remindingNamesTheDueOnesOnce()
    {
        QFETCH(int, due);
        QFETCH(QString, title);
        QFETCH(QString, body);
        TodoSlice slice;
        test::FakeNotificationCenter center;
        slice.todos.installNotifications(center);
        // The dues lie a minute apart, so T0, T1, T2 is also their order by due date. They are
        // from the day before, yet the title still says "for today".
        for (int i = 0; i < due; ++i)
            slice.todos.saveTodo(sliceTodo(QStringLiteral("T%1").arg(i), sliceAt("2026-12-08 09:00").addSecs(i * 60)));
        // Not due yet, so it must appear neither in the count nor in the text, and it must get no
        // mark.
        slice.todos.saveTodo(sliceTodo(QStringLiteral("Tomorrow"), sliceAt("2026-12-10 09:00")));
        // The pass finishes later than the call returns, so the result is only looked at after
        // waiting for it.
        slice.fixture.await(slice.todos.notifyDueTodos());
        QCOMPARE(center.posted().size(), size_t(1));
        QCOMPARE(center.posted().front().title, title);
        QCOMPARE(center.posted().front().body, body);
        QCOMPARE(center.posted().front().clickData, (QVariantMap{{"openTodos", true}}));
        const std::vector<Todo> stored = todosOnDisk();
        // The due ones are all marked in the file, also the two hidden behind the ellipsis;
        // otherwise the next pass would name them.
        QCOMPARE(std::count_if(stored.begin(), stored.end(), [](const Todo& t) { return t.remindedAt.has_value(); }),
                 std::ptrdiff_t(due));
        // The next pass names nobody again.
        slice.now = slice.now.addSecs(3600);
        // An hour on, the to-dos are still open and overdue. Only the stored marks keep the count
        // at one.
        slice.fixture.await(slice.todos.notifyDueTodos());
        QCOMPARE(center.posted().size(), size_t(1));
    }

    void noReminderBeforeEight()
    {
        TodoSlice slice;
        test::FakeNotificationCenter center;
        slice.todos.installNotifications(center);
        // The bound is exact: nothing at 07:59, a reminder at 08:00, even for a to-do that has
        // been overdue for days.
        slice.now = sliceAt("2026-12-09 07:59");
        slice.todos.saveTodo(sliceTodo(QStringLiteral("Overdue"), sliceAt("2026-12-01 09:00")));
        slice.fixture.await(slice.todos.notifyDueTodos());
        QVERIFY(center.posted().empty());
        slice.now = sliceAt("2026-12-09 08:00");
        slice.fixture.await(slice.todos.notifyDueTodos());
        // This also shows that the early pass set no mark, since a marked to-do would have been
        // passed over now.
        QCOMPARE(center.posted().size(), size_t(1));
    }

    void aRefusedReminderTakesItsMarksBackAndTriesAgain()
    {
        TodoSlice slice;
        test::FakeNotificationCenter center;
        slice.todos.installNotifications(center);
        // Due at 12:00 with the clock at 09:00: a to-do is named on its day, before its hour has
        // come.
        slice.todos.saveTodo(sliceTodo(QStringLiteral("Due"), sliceAt("2026-12-09 12:00")));
        center.refuseNext(1);
        slice.fixture.await(slice.todos.notifyDueTodos());
        // The mark has to be gone from the list and from the file. One left in either place would
        // keep the to-do from being named again.
        QVERIFY(!slice.todos.todos().front().remindedAt);
        QVERIFY(!todosOnDisk().front().remindedAt);
        // The clock has not moved, so a refusal brings no waiting time before the next try.
        slice.fixture.await(slice.todos.notifyDueTodos());
        QCOMPARE(slice.todos.todos().front().remindedAt, std::optional(slice.now));
    }
};

TAVRIN_TEST(TodoStoreTest)
#include "TodoStoreTest.moc"
