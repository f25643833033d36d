/*
 * Checks the calendar page as a user meets it: the six weeks it shows, the side list of to-dos and
 * goals, the grid's clicks, and the menu of quick actions on a goal's line. Each test lays its
 * data in through the stores, lets the page follow them, and reads back rows, rectangles or the
 * stores themselves. All dates are reckoned from the fixture's fixed Wednesday, 9 December 2026,
 * whose six weeks begin on Monday 30 November, so an index into the grid's days is a count of days
 * from there. Tests that click or measure show the page at a fixed size first.
 */
#include "Tavrin/Goals/Views/GoalsCalendarPage.h"
#include "Tavrin/DesignKit/RowDelegate.h"
#include "Tavrin/DesignKit/RowListModel.h"
#include "Tavrin/DesignKit/RowListView.h"
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/Goals/TodoStore.h"
#include "Tavrin/Goals/Views/WeeksGrid.h"
#include "tests/Tavrin/Goals/GoalViews/GoalViewsFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace tavrin;

// Lets value<>() take the optional day back out of the QVariant in which QSignalSpy keeps a
// signal's argument.
Q_DECLARE_METATYPE(std::optional<QDateTime>)

namespace {

// An open to-do of the fixture's day, without a due day when `due` is null.
Todo pageTodo(const test::GoalViewsFixture& fixture, const char* text, const char* due)
{
    Todo todo;
    todo.text = QString::fromLatin1(text);
    todo.createdAt = fixture.at("2026-12-01 09:00");
    // Without this check a null pointer would be handed on as a date to parse; skipping it leaves
    // `due` empty, which the side lists under "Some Time".
    if (due)
        todo.due = fixture.at(due);
    return todo;
}

} // namespace

// Every test builds its own fixture before its page. Locals are destroyed in reverse order, so the
// page goes first and never outlives the stores it refers to.
class GoalsCalendarPageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pagesByFourWeeks()
    {
        // The fixture's Wednesday lies in the week of Monday 7 December. The page starts one week
        // earlier, on 30 November, and its 42 days end on 10 January.
        test::GoalViewsFixture fixture;
        GoalsCalendarPage page(fixture.store(), fixture.goals());
        QCOMPARE(page.rangeTitle(), QStringLiteral("Nov 30 – Jan 10, 2027"));
        // A click moves the start by 28 days, not by the 42 shown, so two weeks stay in view: 30
        // November becomes 2 November, and the last day is 13 December.
        page.button(QStringLiteral("weeksBack"))->click();
        QCOMPARE(page.rangeTitle(), QStringLiteral("Nov 2 – Dec 13, 2026"));
        // The first click returns to 30 November, the second goes on to 28 December; 41 days later
        // is 7 February, whose year the title carries.
        page.button(QStringLiteral("weeksAhead"))->click();
        page.button(QStringLiteral("weeksAhead"))->click();
        QCOMPARE(page.rangeTitle(), QStringLiteral("Dec 28 – Feb 7, 2027"));
        QCOMPARE(page.grid().days().size(), std::size_t(42));
        QCOMPARE(page.grid().days().front().day, fixture.at("2026-12-28 00:00"));
        // Goes back to the opening start from wherever paging has led, here from 28 December.
        page.button(QStringLiteral("weeksToday"))->click();
        QCOMPARE(page.start(), fixture.at("2026-11-30 00:00"));
    }

    // A goal or a to-do the file did not take is no goal set: the calendar says so above them, as
    // their lists do, until a write succeeds; and it names the copies an earlier reading set aside.
    void theSideSaysWhatIsNotSavedOrSetAside()
    {
        // The test runs through three states in order: both writes failed, both writes succeeded,
        // and then copies set aside beside files that read well. Each state is built on the one
        // before.
        test::GoalViewsFixture fixture;
        TodoStore& todos = fixture.store().attach<TodoStore>();
        // The same calendar as in the fixture's constructor, set again now that the to-do slice is
        // attached and before the page is built. The lambda holds its own copy.
        fixture.store().clock().setCalendar([calendar = fixture.calendar()] { return calendar; });
        GoalsCalendarPage page(fixture.store(), fixture.goals());
        // Reads the rows afresh at each call, so the same lambda serves before and after the list
        // has changed.
        const auto warnings = [&page] {
            QStringList said;
            for (const ListRow& row : page.sideList().rows().rows())
                if (row.kind == ListRow::Kind::warning)
                    said << row.title;
            return said;
        };
        // A file where the support folder should be: neither file can be written.
        const QString folder = QFileInfo(GoalStore::goalsFilePath()).absolutePath();
        // One obstacle stops both writes only if the two files share a folder, so that is checked
        // first.
        QCOMPARE(QFileInfo(TodoStore::todosFilePath()).absolutePath(), folder);
        // The folder has to go before an ordinary file can take its name.
        QVERIFY(QDir(folder).removeRecursively());
        test::writeFile(folder, "in the way");
        fixture.add(QStringLiteral("G2-new"), "2026-12-14 00:00");
        todos.saveTodo(pageTodo(fixture, "Lost call", "2026-12-10 09:00"));
        // Clearing the obstacle is not a write, so both warnings must still stand when they are
        // read on the next line.
        QVERIFY(QFile::remove(folder));
        QStringList said = warnings();
        // One warning for each store, the goals' first, although the list below them puts to-dos
        // before goals. On failure the message shows what was said.
        QVERIFY2(said.size() == 2, qPrintable(said.join(u'|')));
        QVERIFY2(said[0].startsWith(QStringLiteral("⚠️ Goals not saved (")), qPrintable(said[0]));
        QVERIFY2(said[1].startsWith(QStringLiteral("⚠️ To-dos not saved (")), qPrintable(said[1]));
        QCOMPARE(page.sideList().rows().rows().front().kind, ListRow::Kind::warning);

        // The folder does not exist at this point, so these saves have to create it again. Each
        // store's success takes back its own warning, and the list of warnings ends up empty.
        fixture.add(QStringLiteral("Next"), "2026-12-21 00:00");
        todos.saveTodo(pageTodo(fixture, "Next call", "2026-12-11 09:00"));
        QCOMPARE(warnings(), QStringList());

        // The real files were just written and are readable, so whatever is said next can come
        // only from these two copies beside them.
        test::writeFile(GoalStore::goalsFilePath() + QStringLiteral(".unreadable-1700000000"), "{");
        test::writeFile(TodoStore::todosFilePath() + QStringLiteral(".unreadable-1700000000"), "{");
        // Both stores were filled before the copies existed; loading again is what makes them
        // notice the copies.
        fixture.goals().loadGoals();
        todos.loadTodos();
        said = warnings();
        QVERIFY2(said.size() == 2, qPrintable(said.join(u'|')));
        // Each note has to carry the copy's own suffix, so that the reader can find the file.
        for (const QString& note : said)
            QVERIFY2(note.contains(QStringLiteral(".unreadable-1700000000")), qPrintable(note));
        QVERIFY2(said[0].contains(QStringLiteral("Goals an earlier reading"))
                     && said[1].contains(QStringLiteral("To-dos an earlier reading")),
                 qPrintable(said.join(u'|')));
    }

    void theSideListsToDosThenGoals()
    {
        test::GoalViewsFixture fixture;
        TodoStore& todos = fixture.store().attach<TodoStore>();
        fixture.store().clock().setCalendar([calendar = fixture.calendar()] { return calendar; });
        GoalsCalendarPage page(fixture.store(), fixture.goals());
        // With neither a goal nor a to-do the side holds a single line, and no heading stands over
        // an empty section.
        QCOMPARE(page.sideList().rows().texts(), QStringList{QStringLiteral("No goal set yet.")});
        QCOMPARE(page.sideList().rows().rows().front().titleStyle, std::optional(TextStyle::callout));
        // The page follows the to-dos' own signal.
        const std::vector<std::pair<const char*, const char*>> kept{
            {"Call the bank", "2026-12-07 09:00"}, {"Water plants", "2026-12-09 18:00"}, {"Someday", nullptr}};
        // One to-do for each section: 7 December is two days late, 18:00 on the 9th is still
        // today, and the null has no day at all.
        for (const auto& [text, due] : kept)
            todos.saveTodo(pageTodo(fixture, text, due));
        // From 9 to 20 December is 11 days: past this week, but within the next 30 days.
        fixture.add(QStringLiteral("Beta out"), "2026-12-20 00:00");
        // Twelve texts come from eight rows, since a to-do or goal gives a title and a subtitle
        // and a heading only a title. The headings are rows 0, 2, 4 and 6, the to-dos rows 1, 3
        // and 5, and the goal is row 7; the checks below count on these places.
        QCOMPARE(
            page.sideList().rows().texts(),
            (QStringList{QStringLiteral("To-Dos · Overdue"), QStringLiteral("Call the bank"),
                         QStringLiteral("Overdue, Mon, Dec 7"), QStringLiteral("To-Dos · Today"),
                         QStringLiteral("Water plants"), QStringLiteral("Today"), QStringLiteral("To-Dos · Some Time"),
                         QStringLiteral("Someday"), QStringLiteral("Some time"), QStringLiteral("Next 30 days"),
                         QStringLiteral("Beta out"), QStringLiteral("Sun, Dec 20 · 11 days left")}));
        // To-do texts run across the column in the callout style and take two lines before they
        // are cut, their dates in the caption style; a late one's date is red, and no other word
        // says so.
        const std::vector<ListRow>& rows = page.sideList().rows().rows();
        for (const std::size_t at : {1, 3, 5}) {
            QCOMPARE(rows[at].titleLines, 2);
            QCOMPARE(rows[at].titleWeight, QFont::Normal);
            QCOMPARE(rows[at].titleStyle, std::optional(TextStyle::callout));
            QCOMPARE(rows[at].subtitleStyle, std::optional(TextStyle::caption));
            // Neither a mark nor room kept for one: otherwise the text would be pushed in, and the
            // comparison of left edges further down would fail.
            QVERIFY(!rows[at].mark);
            QVERIFY(!rows[at].markSpace);
            QVERIFY(rows[at].trailing.isEmpty());
        }
        // Headings are captions, as the dates below them.
        for (const std::size_t at : {0, 2, 4, 6}) {
            QCOMPARE(rows[at].kind, ListRow::Kind::section);
            QCOMPARE(rows[at].titleStyle, std::optional(TextStyle::caption));
        }
        // Row 1 is the late one. Rows 3 and 5, due today and undated, stay quiet.
        QCOMPARE(rows[1].subtitleLook, ListRow::SubtitleLook::alert);
        QCOMPARE(rows[3].subtitleLook, ListRow::SubtitleLook::quiet);
        QCOMPARE(rows[5].subtitleLook, ListRow::SubtitleLook::quiet);
        // On the screen: a to-do's text starts where the goal line's flag stands, in the smaller
        // callout style, above a caption; the goal's title keeps the body size.
        page.resize(1200, 800);
        page.show();
        // The rectangles below come from the view's own layout, so the window has to be on screen
        // at its size before they are read.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        RowListView& side = page.sideList();
        // Takes the layout from the delegate for the row's present rectangle, so a to-do and a
        // goal are measured in the same coordinates.
        const auto layoutOf = [&side](const QString& key) {
            const QModelIndex index = side.rows().indexOfKey(key);
            return RowDelegate::layoutOf(index, side.visualRect(index), &side);
        };
        const RowLayout todo = layoutOf(rows[1].key);
        const RowLayout goal = layoutOf(rows[7].key);
        QCOMPARE(todo.title.left(), goal.mark.left());
        QCOMPARE(todo.subtitle.left(), goal.mark.left());
        // The goal's title begins after its flag, whereas a to-do's text takes the flag's place;
        // together with the two checks above this fixes both left edges.
        QVERIFY(goal.title.left() > goal.mark.right());
        const RowFonts fonts = RowFonts::of(&side);
        QCOMPARE(fonts.titleOf(rows[1]).pixelSize(), bfont(&side, TextStyle::callout).pixelSize());
        QCOMPARE(fonts.subtitleOf(rows[1]).pixelSize(), bfont(&side, TextStyle::caption).pixelSize());
        QCOMPARE(fonts.titleOf(rows[7]).pixelSize(), bfont(&side, TextStyle::body).pixelSize());
        QCOMPARE(fonts.subtitleOf(rows[7]).pixelSize(), bfont(&side, TextStyle::caption).pixelSize());
        // The comparisons above would also hold if callout and body had the same size; this one
        // makes sure they differ.
        QVERIFY(fonts.titleOf(rows[1]).pixelSize() < fonts.titleOf(rows[7]).pixelSize());
        // The grid shows the dated ones on their days.
        const std::vector<CalendarDay>& days = page.grid().days();
        // Day 0 is 30 November, so day 7 is 7 December with "Call the bank", and day 20 is 20
        // December with the goal.
        QCOMPARE(days[7].todos.size(), std::size_t(1));
        QCOMPARE(days[20].goals.front().goal.text, QStringLiteral("Beta out"));
    }

    void newGoalAndNewToDoAreAskedFor()
    {
        test::GoalViewsFixture fixture;
        GoalsCalendarPage page(fixture.store(), fixture.goals());
        QSignalSpy todos(&fixture.goals(), &GoalStore::newTodoRequested);
        page.button(QStringLiteral("newTodo"))->click();
        QCOMPARE(todos.count(), 1);
        // The day offered is the one after the fixture's day, at midnight: 10 December for a clock
        // at 15:30 on the 9th.
        QCOMPARE(todos.takeFirst().first().value<std::optional<QDateTime>>(),
                 std::optional(fixture.at("2026-12-10 00:00")));
        page.button(QStringLiteral("newGoal"))->click();
        // The click leaves a request for the sheet in the store. A request without a goal means a
        // new one, so both are checked, in this order, before the pointer is followed further.
        QVERIFY(fixture.goals().goalSheet());
        QVERIFY(!fixture.goals().goalSheet()->goal);
        QVERIFY(fixture.goals().goals().empty()); // nothing is written here
    }

    void clicksOnTheGrid()
    {
        test::GoalViewsFixture fixture;
        // Both goals fall on 11 December, day 11 of the grid, so one cell holds an open chip and a
        // reached one.
        const Goal goal = fixture.add(QStringLiteral("Demo day"), "2026-12-11 00:00");
        fixture.add(QStringLiteral("Done"), "2026-12-11 00:00", {}, true);
        GoalsCalendarPage page(fixture.store(), fixture.goals());
        page.resize(1200, 800);
        page.show();
        // The clicks go to places on the grid, so the page is shown at a fixed size before hits
        // and cells are read.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        WeeksGrid& grid = page.grid();
        QSignalSpy goals(&grid, &WeeksGrid::goalChosen);
        QSignalSpy days(&grid, &WeeksGrid::newTodoOn);
        std::vector<WeeksGrid::Hit> chips;
        // The hits are not all goals, so the chips are picked out by kind; their order among
        // themselves is kept.
        for (const WeeksGrid::Hit& hit : grid.hits()) {
            if (hit.kind == WeeksGrid::Hit::Kind::Goal)
                chips.push_back(hit);
        }
        QCOMPARE(chips.size(), std::size_t(2));
        // The tip counts days from the fixture's clock, 9 to 11 December, while a reached goal
        // gets no count.
        QCOMPARE(chips[0].tip, QStringLiteral("Demo day · 2 days left"));
        QVERIFY(!chips[0].reached);
        QCOMPARE(chips[1].tip, QStringLiteral("Done · reached"));
        QVERIFY(chips[1].reached);
        QVERIFY(grid.cellRect(11).contains(chips[0].rect));
        // A click on a chip chooses that goal by its id, and it must not also count as a click on
        // the day beneath.
        QTest::mouseClick(&grid, Qt::LeftButton, {}, chips[0].rect.center());
        QCOMPARE(goals.count(), 1);
        QCOMPARE(goals.first().first().toUuid(), goal.id);
        // Three pixels in from the cell's corner lies clear of the chips, so this click belongs to
        // the day itself.
        QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.cellRect(11).bottomRight() - QPoint(3, 3));
        // One after two clicks: the earlier click on the chip asked for no to-do.
        QCOMPARE(days.count(), 1);
        QCOMPARE(days.first().first().toDateTime(), fixture.at("2026-12-11 00:00"));
    }

    // From the keyboard, a goal line's menu key offers its "…" by what it is for; choosing it
    // drops the goal's own menu as a click on the symbol does, and the keys go on there.
    void theGoalLineMenuIsReachedFromTheKeyboard()
    {
        // The way through the menus is: menu key on the line, the row's menu, its one entry, and
        // from there the goal's own menu.
        test::GoalViewsFixture fixture;
        const Goal goal = fixture.add(QStringLiteral("Demo day"), "2026-12-11 00:00");
        GoalsCalendarPage page(fixture.store(), fixture.goals());
        page.resize(1200, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        RowListView& side = page.sideList();
        // The menu key goes to the view and is meant for its current row, so focus and current
        // index are both set first.
        side.setFocus();
        side.setCurrentIndex(side.rows().indexOfKey(goal.selectionKey()));
        QTest::keyClick(&side, Qt::Key_Menu);
        // Read straight after the key, so the row's menu has to open without blocking the caller;
        // a menu run in its own event loop would hold the test here.
        auto* rowMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(rowMenu);
        QCOMPARE(rowMenu->actions().size(), 1);
        QCOMPARE(rowMenu->actions().front()->text(), QStringLiteral("Actions for the goal Demo day"));
        // No entry is active when the menu opens: Down picks the only one and Return chooses it.
        QTest::keyClick(rowMenu, Qt::Key_Down);
        QTest::keyClick(rowMenu, Qt::Key_Return);
        // The goal's menu may open only once the event loop turns, so the test waits for it
        // instead of looking once.
        QTRY_VERIFY(page.findChild<QMenu*>(QStringLiteral("goalActions")));
        QMenu* goalMenu = page.findChild<QMenu*>(QStringLiteral("goalActions"));
        // Waits until the row's menu has given way; keys sent earlier could meet the wrong popup.
        QTRY_COMPARE(QApplication::activePopupWidget(), goalMenu);
        const QRect more = side.actionButtonRect(goal.selectionKey(), QStringLiteral("…"));
        // The button's rectangle is in viewport coordinates and the menu's in screen coordinates,
        // so the former is mapped before their tops are compared.
        QVERIFY(goalMenu->geometry().top() >= side.viewport()->mapToGlobal(more.topLeft()).y());
        // The first Down reaches "Reached", the second "+14 Days".
        QTest::keyClick(goalMenu, Qt::Key_Down);
        QTest::keyClick(goalMenu, Qt::Key_Down);
        QCOMPARE(goalMenu->activeAction()->text(), QStringLiteral("+14 Days"));
        QTest::keyClick(goalMenu, Qt::Key_Return);
        // The local goal is a copy from before the change, so the store is asked again by id: 11
        // December plus 14 days is the 25th.
        QCOMPARE(fixture.goals().goal(goal.id)->due, fixture.at("2026-12-25 00:00"));
    }

    // A goal line: a flag, or a check mark once reached; a medium title on one line; the second
    // line strong while the goal is overdue; the "…" while it is open; no other word.
    void aGoalLineShowsItsStatus_data()
    {
        QTest::addColumn<QString>("due");
        QTest::addColumn<bool>("reached");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<bool>("strong");
        QTest::addColumn<bool>("menu");
        // From 9 to 11 December is 2 days: still ahead, so the subtitle is quiet and the menu is
        // there.
        QTest::newRow("open") << u"2026-12-11 00:00"_qs << false << u"flag"_qs << u"Fri, Dec 11 · 2 days left"_qs
                              << false << true;
        // Due on the 4th, 5 days before the fixture's day: the second line turns strong, the flag
        // stays.
        QTest::newRow("overdue") << u"2026-12-04 00:00"_qs << false << u"flag"_qs << u"Fri, Dec 4 · 5 days overdue"_qs
                                 << true << true;
        // The same past day as above, but reached: that outranks overdue, so there is no count of
        // days, no strong line and no menu.
        QTest::newRow("reached") << u"2026-12-04 00:00"_qs << true << u"checkmark.circle"_qs
                                 << u"Fri, Dec 4 · reached"_qs << false << false;
    }
    void aGoalLineShowsItsStatus()
    {
        QFETCH(QString, due);
        QFETCH(bool, reached);
        QFETCH(QString, symbol);
        QFETCH(QString, subtitle);
        QFETCH(bool, strong);
        QFETCH(bool, menu);
        test::GoalViewsFixture fixture;
        // The bytes behind constData() belong to a temporary that lives until the end of this
        // statement, long enough for add() to parse them.
        const Goal goal = fixture.add(u"Demo day"_qs, due.toLatin1().constData(), {}, reached);
        GoalsCalendarPage page(fixture.store(), fixture.goals());
        const RowListModel& rows = page.sideList().rows();
        // A reference into the model's rows, good because no goal is saved after it is taken.
        const ListRow& line = rows.rows()[std::size_t(rows.indexOfKey(goal.selectionKey()).row())];
        // The mark and its symbol name are both optional; each is checked before it is
        // dereferenced.
        QVERIFY(line.mark);
        QVERIFY(line.mark->symbolName());
        QCOMPARE(*line.mark->symbolName(), symbol);
        QCOMPARE(line.title, u"Demo day"_qs);
        QCOMPARE(line.titleWeight, QFont::Medium);
        QCOMPARE(line.titleStyle, std::optional(TextStyle::body));
        QCOMPARE(line.subtitleStyle, std::optional(TextStyle::caption));
        QCOMPARE(line.titleLines, 1);
        QCOMPARE(line.subtitle, subtitle);
        QCOMPARE(line.subtitleLook, strong ? ListRow::SubtitleLook::strong : ListRow::SubtitleLook::quiet);
        QVERIFY(line.trailing.isEmpty());
        QVERIFY(line.pills.isEmpty());
        // The open rows have an action and the reached one has none, so emptiness must be the
        // opposite of the `menu` column.
        QCOMPARE(line.actions.isEmpty(), !menu);
        // The line leads to the goal by the same key under which the list finds it.
        QCOMPARE(line.route, goal.selectionKey());
        QCOMPARE(line.tooltip, u"Open goal"_qs);
    }

    // An open goal's line offers a "…" that drops a menu of its quick actions in their order; a
    // reached goal's line offers none.
    void theGoalLineMenuOffersTheQuickActions()
    {
        test::GoalViewsFixture fixture;
        const Goal goal = fixture.add(QStringLiteral("Demo day"), "2026-12-11 00:00");
        const Goal done = fixture.add(QStringLiteral("Done"), "2026-12-03 00:00", {}, true);
        GoalsCalendarPage page(fixture.store(), fixture.goals());
        page.resize(1200, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        RowListView& side = page.sideList();
        // Its tooltip names what it is for.
        const ListRow& line = side.rows().rows()[std::size_t(side.rows().indexOfKey(goal.selectionKey()).row())];
        QCOMPARE(line.actions,
                 QList{RowAction::trailingSymbol(QStringLiteral("…"), QStringLiteral("ellipsis.circle"),
                                                 QStringLiteral("Actions for the goal Demo day"))});
        // An empty rectangle is how the view says that a row has no such button.
        QVERIFY(side.actionButtonRect(done.selectionKey(), QStringLiteral("…")).isEmpty());
        // On this page "Reached" is not a button on the line but an entry in the menu.
        QVERIFY(side.actionButtonRect(goal.selectionKey(), QStringLiteral("Reached")).isEmpty());
        const QRect more = side.actionButtonRect(goal.selectionKey(), QStringLiteral("…"));
        QVERIFY(!more.isEmpty());
        // At the line's end, centred in its height.
        const QRect shown = side.visualRect(side.rows().indexOfKey(goal.selectionKey()));
        // The symbol's right edge lies inside the line and within its last 16 pixels.
        QVERIFY(more.right() < shown.right() && more.right() > shown.right() - 16);
        // Two pixels either way leave room for rounding when two heights are halved.
        QVERIFY(std::abs(more.center().y() - shown.center().y()) <= 2);
        // actionButtonRect gives viewport coordinates, so the click is sent to the viewport and
        // not to the view.
        QTest::mouseClick(side.viewport(), Qt::LeftButton, {}, more.center());
        // Found by object name among the page's children, which also requires the page to own the
        // menu.
        QMenu* menu = page.findChild<QMenu*>(QStringLiteral("goalActions"));
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        // It drops from the symbol, not from elsewhere on the line.
        const QRect symbol(side.viewport()->mapToGlobal(more.topLeft()), more.size());
        // The menu's top may lie between the symbol's top and 8 pixels below its bottom.
        QVERIFY(menu->geometry().top() >= symbol.top() && menu->geometry().top() <= symbol.bottom() + 8);
        QVERIFY(menu->geometry().left() <= symbol.right());
        QCOMPARE(menu->accessibleName(), QStringLiteral("Actions for the goal Demo day"));
        QStringList captions;
        for (const QAction* action : menu->actions())
            captions << action->text();
        QCOMPARE(captions,
                 (QStringList{QStringLiteral("Reached"), QStringLiteral("+14 Days"), QStringLiteral("Change…")}));
        // Entry 1 is "+14 Days", as the captions above have just shown. Triggering the action
        // directly does not close the menu, hence the close() below.
        menu->actions().at(1)->trigger();
        QCOMPARE(fixture.goals().goal(goal.id)->due, fixture.at("2026-12-25 00:00"));
        menu->close();
        // Moving the day leaves the goal open: only the chosen action has run.
        QVERIFY(!fixture.goals().goal(goal.id)->reached());
    }
};

// The class carries Q_OBJECT inside a .cpp file, so its moc output is included here, after the
// class is complete.
TAVRIN_TEST(GoalsCalendarPageTest)
#include "GoalsCalendarPageTest.moc"
