/*
 * Checks the rows the to-do list builds from the store: sections by due day, the line for an empty
 * list, a warning about unreadable entries, the fold of done to-dos and the link for a new one.
 * Most tests fill the fixture, build the list and compare its flat texts, in which a to-do takes
 * two entries, its title and its day. Two tests show the list and click into it, as the places of
 * its buttons depend on a laid-out view.
 */
#include "Tavrin/Goals/Views/TodoList.h"
#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/FoldingSection.h"
#include "Tavrin/DesignKit/ViewState.h"
#include "Tavrin/Goals/Views/TodoRows.h"
#include "Tavrin/Store/StoreLog.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "tests/Tavrin/Goals/TodoViews/TodoViewsFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

// A cached folder with a display name. The list shows this name for a to-do whose project has the
// same path.
FolderCache knownProject(const QString& name, const QString& path)
{
    FolderCache row;
    row.id = QUuid::createUuid();
    row.displayName = name;
    row.path = path;
    return row;
}

} // namespace

class TodoListTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before each test function. The fold's state is stored outside the list and
    // outlives it, so the test that opens the fold would otherwise leave it open for the next
    // ones; "Call" would then still be found in the list after it is marked done.
    void init() { ViewState::store(QStringLiteral("fold.todos.done"), QJsonValue(false)); }

    void sectionsInBucketOrderWithLabelsAndProjects()
    {
        test::TodoViewsFixture fixture;
        fixture.store().setCachedFolders({knownProject(QStringLiteral("Atlas"), QStringLiteral("/w/atlas"))});
        // Added out of order, so the sections' order below must come from the due days and not
        // from the order of adding.
        fixture.add(QStringLiteral("Someday"), nullptr);
        fixture.add(QStringLiteral("Late"), "2026-12-07 09:00", QStringLiteral("/gone/zeta"));
        fixture.add(QStringLiteral("Next month"), "2027-01-20 09:00");
        fixture.add(QStringLiteral("Now"), "2026-12-09 18:00", QStringLiteral("/w/atlas"));
        TodoList list(fixture.store(), fixture.todos());
        // The project's display name, "Atlas", is used where its folder is cached. "/gone/zeta" is
        // not cached and shows the last part of its path.
        QCOMPARE(list.texts(),
                 (QStringList{QStringLiteral("Overdue"), QStringLiteral("Late"),
                              QStringLiteral("Overdue, Mon, Dec 7 · zeta"), QStringLiteral("Today"),
                              QStringLiteral("Now"), QStringLiteral("Today · Atlas"), QStringLiteral("Later"),
                              QStringLiteral("Next month"), QStringLiteral("Wed, Jan 20"), QStringLiteral("Some Time"),
                              QStringLiteral("Someday"), QStringLiteral("Some time"), QStringLiteral("New To-Do…")}));
        // Rows are counted differently from texts: a to-do is one row but two texts. Row 0 is the
        // heading "Overdue", 1 is "Late", 2 the heading "Today" and 3 is "Now".
        const std::vector<ListRow>& rows = list.rows().rows();
        QCOMPARE(rows[1].mark, std::optional(RowMark::status(Color::systemRed())));
        QVERIFY(rows[3].mark && rows[3].mark != RowMark::status(Color::systemRed()));
        QCOMPARE(rows[1].actions, QList{RowAction::offered(QStringLiteral("Done"))});
        // The key that identifies the row is also the route that selecting it leads to.
        QCOMPARE(rows[1].route, rows[1].key);
        QVERIFY(rows[1].route.startsWith(QStringLiteral("todo:")));
    }

    void nothingOpenShowsTheEmptyLine()
    {
        test::TodoViewsFixture fixture;
        TodoList list(fixture.store(), fixture.todos());
        QCOMPARE(
            list.texts(),
            (QStringList{QStringLiteral("Nothing to do. A to-do can come from a mail, a day in the calendar or here."),
                         QStringLiteral("New To-Do…")}));
        QCOMPARE(TodoRows::firstRoute(fixture.todos(), fixture.now), std::nullopt);
    }

    // What the file held and could not be read stays above the list, as a warning line, while
    // the status line goes on to other messages.
    void anUnreadableEntryIsSaidAboveTheList()
    {
        test::TodoViewsFixture fixture;
        // The entry lacks its id and its creation time, so it cannot be loaded. The file has to be
        // written before loadTodos() reads it.
        test::writeFile(TodoStore::todosFilePath(), "[{\"text\":\"No id, no createdAt\"}]");
        fixture.todos().loadTodos();
        // Replaces the message in the status line, so the warning row cannot have been taken from
        // there.
        fixture.store().reportStatus(lcStore(), QStringLiteral("Something else"));
        TodoList list(fixture.store(), fixture.todos());
        const QStringList texts = list.texts();
        // The warning, the empty line and "New To-Do…": a skipped entry does not count as a to-do.
        QCOMPARE(texts.size(), 3);
        QVERIFY2(texts[0].startsWith(QStringLiteral("⚠️ To-dos file: 1 unreadable entry skipped, kept as ")),
                 qPrintable(texts[0]));
        QCOMPARE(list.rows().rows().front().kind, ListRow::Kind::warning);
        QCOMPARE(texts[1],
                 QStringLiteral("Nothing to do. A to-do can come from a mail, a day in the calendar or here."));
    }

    void theDoneFoldHoldsTheTwentyLatestAndRemembersItsState()
    {
        test::TodoViewsFixture fixture;
        for (int i = 0; i < 25; ++i) {
            const Todo todo = fixture.add(QStringLiteral("done %1").arg(i), nullptr);
            // The clock is set before the to-do is marked done, as that moment becomes its done
            // time. They run from 10:00 for "done 0" to 10:24 for "done 24", so the twenty latest
            // are 24 down to 5.
            fixture.now = fixture.at("2026-12-09 10:00").addSecs(i * 60);
            fixture.todos().setTodoDone(todo.id, true);
        }
        TodoList list(fixture.store(), fixture.todos());
        // The empty line, "New To-Do…", then the fold.
        QCOMPARE(list.texts().mid(1), (QStringList{QStringLiteral("New To-Do…"), QStringLiteral("▸ Done · 20")}));
        list.toggleDone();
        QVERIFY(FoldingSection::storedOpen(QStringLiteral("fold.todos.done"), false));
        const QStringList texts = list.texts();
        QCOMPARE(texts.at(2), QStringLiteral("▾ Done · 20"));
        QCOMPARE(texts.at(3), QStringLiteral("done 24")); // the latest done first
        // Three single texts come first (the empty line, the link, the fold's heading), then a
        // title and a day for each of the twenty: 43 in all.
        QCOMPARE(texts.size(), 3 + 20 * 2);
        QCOMPARE(list.rows().rows()[3].actions, QList{RowAction::offered(QStringLiteral("Reopen"))});
        QVERIFY(!list.rows().rows()[3].mark);
        // A second list reads the remembered state.
        TodoList again(fixture.store(), fixture.todos());
        QCOMPARE(again.texts().size(), texts.size());
    }

    void theRowActionMarksDoneAndReopens()
    {
        test::TodoViewsFixture fixture;
        const Todo todo = fixture.add(QStringLiteral("Call"), "2026-12-09 18:00");
        TodoList list(fixture.store(), fixture.todos());
        list.resize(400, 300);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // Asked for only after the list is sized and exposed, since an unlaid row has no place.
        // The rectangle is used in the viewport's coordinates, which is why the click goes to the
        // viewport.
        const QRect done = list.actionButtonRect(todo.selectionKey(), QStringLiteral("Done"));
        QVERIFY(!done.isEmpty());
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, done.center());
        QCOMPARE(fixture.todos().todo(todo.id)->doneAt, std::optional(fixture.now));
        QVERIFY(!list.texts().contains(QStringLiteral("Call")));
    }

    // "New To-Do…" stands in the list below the open to-dos and asks for the editor with a new
    // to-do due at the start of tomorrow; nothing is stored before the editor saves.
    void newToDoInTheListAsksForTheEditor()
    {
        test::TodoViewsFixture fixture;
        // Half an hour before midnight, the new to-do is still due at the start of the next day,
        // December 10 at 00:00, not 24 hours from now.
        fixture.now = fixture.at("2026-12-09 23:30");
        fixture.add(QStringLiteral("Call"), "2026-12-09 18:00");
        TodoList list(fixture.store(), fixture.todos());
        list.resize(400, 300);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // A reference into the list's own rows, used only before the click.
        const std::vector<ListRow>& rows = list.rows().rows();
        QCOMPARE(rows.back().kind, ListRow::Kind::link);
        QVERIFY(!rows.back().selectable());
        const QRect link = list.actionButtonRect(TodoRows::newTodoKey(), QStringLiteral("New To-Do…"));
        QVERIFY(!link.isEmpty());
        const std::optional<QString> selected = list.selectedRoute();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, link.center());
        const auto& request = fixture.todos().todoSheet();
        QVERIFY(request);
        QVERIFY(request->isNew);
        QVERIFY(request->todo.text.isEmpty());
        QCOMPARE(request->todo.due, std::optional(fixture.at("2026-12-10 00:00")));
        QVERIFY(!request->todo.project);
        // Only "Call" is stored; the new to-do exists in the request alone.
        QCOMPARE(fixture.todos().todos().size(), std::size_t(1));
        QCOMPARE(list.selectedRoute(), selected); // the line selects nothing
    }
};

TAVRIN_TEST(TodoListTest)
#include "TodoListTest.moc"
