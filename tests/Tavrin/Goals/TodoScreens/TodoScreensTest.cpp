/*
 * Opens the real main window on an X display, with to-dos and goals seeded for a fixed day, and
 * checks that nothing is cut off, that a to-do can be done by keyboard, and that pictures can be
 * saved. Each test creates its own ShellFixture, seeds the stores, registers the views and only
 * then shows the window. Windows, focus and menus arrive through the event loop, so most lookups
 * first wait with QTRY_VERIFY and fetch the pointer afterwards. The window outlives the test
 * method and is released in cleanup.
 */
#include "Tavrin/DesignKit/RowListView.h"
#include "Tavrin/Doorman/Views/DoormanViews.h"
#include "Tavrin/Doorman/Views/HeuteList.h"
#include "Tavrin/Goals/GoalStore.h"
#include "Tavrin/Goals/TodoStore.h"
#include "Tavrin/Goals/Views/GoalViews.h"
#include "Tavrin/Goals/Views/TodoEditor.h"
#include "Tavrin/Goals/Views/TodoSheetPresenter.h"
#include "Tavrin/Goals/Views/TodoViews.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/MainWindow/Views/MainWindowView.h"
#include "Tavrin/Store/StoreLog.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "tests/support/Calendars.h"
#include "tests/support/QueuedCalls.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/XvfbDisplay.h"
#include "tests/support/screen/ScreenChecks.h"
#include "tests/support/screen/XScreen.h"
#include "tests/support/shell/ShellFixture.h"

#include <QAbstractScrollArea>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QScrollBar>
#include <QtTest>

using namespace tavrin;
using test::ShellFixture;

namespace {

// Lives as long as the program, so the clock and calendar functions handed to the store can use it
// without capturing anything.
const LocalCalendar todoScreenCalendar = test::calendarIn("Europe/Berlin");

QDateTime todoScreenAt(const char* local)
{
    return test::localAt(todoScreenCalendar, local);
}

TodoStore& seedTodos(ShellFixture& fixture)
{
    // Must come before the store is attached, so that to-dos saved by an earlier row or run are
    // not there to be found.
    QDir(QFileInfo(TodoStore::todosFilePath()).absolutePath()).removeRecursively();
    fixture.store().setClock([] { return todoScreenAt("2026-12-09 15:30"); }); // the slices follow it
    fixture.store().clock().setCalendar([] { return todoScreenCalendar; });
    TodoStore& todos = fixture.store().attach<TodoStore>();
    fixture.addProject(QUuid::createUuid(), QStringLiteral("atlas"));
    // The path is known only after addProject has put the folder into the state.
    const QString atlas = fixture.store().state().cachedFolders.front().path;
    // A null due date leaves the to-do without one. A done to-do gets a fixed time on the day
    // before the clock's "now".
    const auto add = [&todos](const char* text, const char* due, std::optional<QString> project = std::nullopt,
                              bool done = false) {
        Todo todo;
        todo.text = QString::fromUtf8(text);
        if (due)
            todo.due = todoScreenAt(due);
        todo.project = std::move(project);
        // Long enough to need several lines at the smaller window size, which gives the check for
        // cut labels something to find.
        todo.note = QStringLiteral("Ask for the form about the quarterly advance payment; the number is on the "
                                   "letter from November.");
        todo.createdAt = todoScreenAt("2026-12-01 09:00");
        if (done)
            todo.doneAt = todoScreenAt("2026-12-08 09:00");
        todos.saveTodo(todo);
    };
    // At 15:30 on 9 December these are one to-do overdue by two days, one from this morning, one
    // for tomorrow, one for January, one without a date, and one already done.
    add("Call the tax office about the advance payment for the fourth quarter", "2026-12-07 09:00", atlas);
    add("Renew the domain", "2026-12-09 10:00");
    add("Review pull request 42", "2026-12-10 09:00", atlas);
    add("Back up the laptop", "2027-01-16 00:00");
    add("Read the licence terms", nullptr);
    add("Order business cards", "2026-12-05 09:00", std::nullopt, true);
    fixture.store().reportStatus(lcStore(), QStringLiteral("Ready"));
    return todos;
}

// QVERIFY returns from this helper only: a picture that cannot be saved fails the test, but the
// calling method continues.
void shootTodos(QWidget& window, const QString& name)
{
    QVERIFY(test::xscreen::save(test::xscreen::drawnGrab(window), name));
}

} // namespace

// The to-do list, a to-do's page and the to-do editor as a user sees them on a display, on a
// fixed day, at the usual window size and at the window's smallest.
class TodoScreensTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test also calls this after a row that a failed check ended early, so the next row starts
    // with a new window.
    void cleanup() { MainWindow::release(); }

    void todosOnScreen_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1440x900") << QSize(1440, 900);
        QTest::newRow("minimum") << QSize(1100, 700);
    }

    void todosOnScreen()
    {
        QFETCH(QSize, size);
        ShellFixture fixture(ShellFixture::Features::None);
        TodoStore& todos = seedTodos(fixture);
        registerTodoViews(fixture.registry());
        // The row's name goes into the picture names, so the two sizes do not overwrite each
        // other.
        const QString tag = QString::fromUtf8(QTest::currentDataTag());

        MainWindow::show(MainList::Todos, todos.todos().front().selectionKey());
        MainWindowView* window = MainWindow::window();
        QVERIFY(window);
        window->resize(size);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_VERIFY(window->findChild<QWidget*>(QStringLiteral("todoList")));
        QTRY_VERIFY(window->findChild<QWidget*>(QStringLiteral("todoPage")));
        QWidget* page = window->findChild<QWidget*>(QStringLiteral("todoPage"));
        QTRY_VERIFY(page->isVisible());
        // Walks from the page up to the window, since any scroll area around the page could be the
        // one that shows a horizontal bar when the content is too wide.
        for (QWidget* up = page; up; up = up->parentWidget()) {
            if (auto* scroll = qobject_cast<QAbstractScrollArea*>(up))
                QVERIFY(!scroll->horizontalScrollBar()->isVisible());
        }
        // Waits, because the layout may still be settling after the resize. On failure the message
        // lists the cut labels themselves.
        QTRY_VERIFY2(test::screenChecks::cutLabels(*page).isEmpty(),
                     qPrintable(test::screenChecks::cutLabels(*page).join(QStringLiteral(" | "))));
        shootTodos(*window, QStringLiteral("TodoList-") + tag);

        todos.setTodoSheet(TodoSheetRequest{QUuid::createUuid(), todos.todos().front(), false});
        // The editor has to exist as soon as the sheet is requested, so this is checked without
        // waiting; only its appearance on the display is waited for.
        TodoEditor* editor = TodoSheetPresenter::of(todos).editor();
        QVERIFY(editor);
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        // Opened before the check, so that the picker's lines are examined for cut text and appear
        // in the picture too.
        editor->openProjectPicker();
        QVERIFY2(test::screenChecks::cutLabels(*editor).isEmpty(),
                 qPrintable(test::screenChecks::cutLabels(*editor).join(QStringLiteral(" | "))));
        // The picture is cut out of a grab of the display, so the editor's current content must be
        // drawn there first. frameGeometry also covers the window's frame.
        test::xscreen::drawNow(*editor);
        QVERIFY(test::xscreen::save(test::xscreen::grab().copy(editor->frameGeometry()),
                                    QStringLiteral("TodoEditor-") + tag));
        editor->cancel();
        // Waits until the presenter has let go of the editor, before the fixture and its store go
        // out of scope.
        QTRY_VERIFY(!TodoSheetPresenter::of(todos).editor());
    }

    // A to-do is done from the keyboard alone, typed on the display: the arrow key picks it, the
    // desktop's menu key opens its row's menu (one menu, below the row's "Done"), and "Done" there
    // does what the button does; the keys are the list's again afterwards.
    void aTodoIsDoneFromTheKeyboard_data()
    {
        QTest::addColumn<QString>("menuKey");
        QTest::addColumn<QSize>("size");
        QTest::newRow("Menu-1440x900") << QStringLiteral("Menu") << QSize(1440, 900);
        QTest::newRow("Shift+F10-minimum") << QStringLiteral("shift+F10") << QSize(1100, 700);
    }

    void aTodoIsDoneFromTheKeyboard()
    {
        QFETCH(QString, menuKey);
        QFETCH(QSize, size);
        ShellFixture fixture(ShellFixture::Features::None);
        TodoStore& todos = seedTodos(fixture);
        registerTodoViews(fixture.registry());
        MainWindow::show(MainList::Todos, todos.todos().front().selectionKey());
        MainWindowView* window = MainWindow::window();
        QVERIFY(window);
        window->resize(size);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // xdotool sends keys to the display, not to a widget, so they reach the list only if its
        // window is active and the list has the focus.
        window->activateWindow();
        QTRY_VERIFY(window->isActiveWindow());
        QTRY_VERIFY(window->findChild<RowListView*>(QStringLiteral("todoList")));
        auto* list = window->findChild<RowListView*>(QStringLiteral("todoList"));
        list->setFocus();
        QTRY_VERIFY(list->hasFocus());
        // Remembered to tell when the arrow key has taken effect: the keys arrive asynchronously,
        // so the current row is polled until it differs.
        const QString first = list->currentIndex().data(RowListModel::KeyRole).toString();

        QVERIFY(test::XvfbDisplay::xdotool({QStringLiteral("key"), QStringLiteral("Down")}));
        QTRY_VERIFY(list->currentIndex().data(RowListModel::KeyRole).toString() != first);
        const QString key = list->currentIndex().data(RowListModel::KeyRole).toString();
        const QRect done = list->actionButtonRect(key, QStringLiteral("Done"));
        QVERIFY2(!done.isEmpty(), qPrintable(key));
        // Taken before the to-do is done, because the list's current row may be another one
        // afterwards. The seeded texts are all different, so the text identifies the to-do in the
        // store.
        const QString text = list->currentIndex().data(Qt::DisplayRole).toString();

        QVERIFY(test::XvfbDisplay::xdotool({QStringLiteral("key"), menuKey}));
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QCOMPARE(menu->objectName(), QStringLiteral("rowButtons"));
        // A second menu, if the key opened one, would come from the key's press or release: both
        // are in once the X server answered after them.
        QGuiApplication::sync();
        QVERIFY(test::handleQueuedCalls(window));
        QCOMPARE(QApplication::activePopupWidget(), menu);
        QCOMPARE(window->findChildren<QMenu*>(QStringLiteral("rowButtons")).size(), 1);
        QCOMPARE(menu->actions().size(), 1);
        QCOMPARE(menu->actions().front()->text(), QStringLiteral("Done"));
        // QRect's bottom is the last pixel row inside the rectangle, so one more is the first row
        // below the button. A button at y 10 with height 20 has its bottom at 29, and the menu
        // starts at 30.
        QCOMPARE(menu->pos(), list->viewport()->mapToGlobal(done.bottomLeft() + QPoint(0, 1)));
        shootTodos(*window, QStringLiteral("TodoList-row-menu-") + QString::fromUtf8(QTest::currentDataTag()));

        // Down moves to the menu's single entry and Return triggers it.
        QVERIFY(test::XvfbDisplay::xdotool({QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Return")}));
        QTRY_VERIFY(!QApplication::activePopupWidget());
        // Reads the store rather than the list. A to-do that has disappeared counts as not done,
        // so losing it fails the test.
        const auto isDone = [&todos, &text] {
            for (const Todo& todo : todos.todos())
                if (todo.text == text)
                    return !todo.open();
            return false;
        };
        QTRY_VERIFY(isDone());
        QTRY_VERIFY(list->hasFocus());
    }

    // Today: the due to-dos with their "Done", then an overdue goal with its three actions,
    // each action whole on the display.
    void todayOnScreen_data() { todosOnScreen_data(); }

    void todayOnScreen()
    {
        QFETCH(QSize, size);
        ShellFixture fixture(ShellFixture::Features::None);
        seedTodos(fixture);
        // Cleared before the goal store is attached, so that the goal saved below is the one this
        // test works with.
        QDir(QFileInfo(GoalStore::goalsFilePath()).absolutePath()).removeRecursively();
        GoalStore& goals = fixture.store().attach<GoalStore>();
        Goal late;
        late.text = QStringLiteral("Pricing page live");
        // Five days before the fixed "now", which makes the goal overdue.
        late.due = todoScreenAt("2026-12-04 00:00");
        late.setAt = todoScreenAt("2026-11-01 09:00");
        goals.saveGoal(late);
        registerDoormanViews(fixture.registry());
        registerGoalViews(fixture.registry());
        registerTodoViews(fixture.registry());

        // Selecting the goal by its key is what brings up the goal page that is waited for below.
        MainWindow::show(MainList::Heute, late.selectionKey());
        MainWindowView* window = MainWindow::window();
        QVERIFY(window);
        window->resize(size);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_VERIFY(window->findChild<HeuteList*>());
        auto* today = window->findChild<HeuteList*>();
        QTRY_VERIFY(window->findChild<QWidget*>(QStringLiteral("goalPage")));
        for (const QString& action :
             {QStringLiteral("Reached"), QStringLiteral("+14 Days"), QStringLiteral("Change…")}) {
            const QRect button = today->actionButtonRect(late.selectionKey(), action);
            // The whole button must lie inside the visible part of the list; overlapping it is not
            // enough. QRect::contains is also false for a null rectangle.
            QVERIFY2(today->viewport()->rect().contains(button), qPrintable(action));
        }
        QVERIFY(!today->horizontalScrollBar()->isVisible());
        shootTodos(*window, QStringLiteral("Today-") + QString::fromUtf8(QTest::currentDataTag()));
    }
};

TAVRIN_TEST(TodoScreensTest)
#include "TodoScreensTest.moc"
