/*
 * Runs the real main window over seeded stores, checks the geometry of what is drawn and saves a
 * picture of each state. Each test first builds a ShellFixture, fills it through seed, registers
 * the views and only then shows the window, so the views find their data. Sheets and pages are
 * mostly driven through the stores and MainWindow's static calls; only the goal line's menu is
 * opened by a mouse click. QTRY checks stand where layout, scrolling or closing may need the event
 * loop. Expected dates and goal indexes depend on the seed's values and order.
 */
#include "Tavrin/Analyses/AnalysisStore.h"
#include "Tavrin/DesignKit/RowListView.h"
#include "Tavrin/Doorman/DoormanStore.h"
#include "Tavrin/Goals/GoalStore.h"
#include "Tavrin/Goals/TodoStore.h"
#include "Tavrin/Goals/Views/GoalEditor.h"
#include "Tavrin/Goals/Views/GoalSheetPresenter.h"
#include "Tavrin/Goals/Views/GoalViews.h"
#include "Tavrin/Goals/Views/GoalsCalendarPage.h"
#include "Tavrin/Goals/Views/ProjectGoalSection.h"
#include "Tavrin/Goals/Views/WeeksGrid.h"
#include "Tavrin/Lifecycle/LifecycleStore.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/MainWindow/Views/MainWindowView.h"
#include "Tavrin/Projects/Views/ProjectsViews.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "Tavrin/Store/StoreLog.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "tests/support/Calendars.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/screen/ScreenChecks.h"
#include "tests/support/screen/XScreen.h"
#include "tests/support/shell/ShellFixture.h"

#include <QAbstractScrollArea>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

using namespace tavrin;
using test::ShellFixture;

namespace {

// A fixed zone keeps days and week ranges the same on a machine set to another one.
const LocalCalendar screenCalendar = test::calendarIn("Europe/Berlin");

// Reads the text as wall time in screenCalendar, so "2026-12-11 00:00" is midnight in Berlin.
QDateTime screenAt(const char* local)
{
    return test::localAt(screenCalendar, local);
}

// Goals and to-dos around Wednesday 9 December 2026, 15:30: every kind of day the grid knows.
GoalStore& seed(ShellFixture& fixture)
{
    // Clears what an earlier run or data row saved, before the store is attached. The whole folder
    // goes, not only the goals file.
    QDir(QFileInfo(GoalStore::goalsFilePath()).absolutePath()).removeRecursively();
    fixture.store().setClock([] { return screenAt("2026-12-09 15:30"); }); // the slices follow it
    fixture.store().clock().setCalendar([] { return screenCalendar; });
    GoalStore& goals = fixture.store().attach<GoalStore>();
    fixture.addProject(QUuid::createUuid(), u"atlas"_qs);
    // Saves one goal set on 1 November, before every due day below. With reached it also gets a
    // reaching date of 2 December.
    const auto goal = [&goals](const QString& text, const char* due, bool reached = false) {
        Goal record;
        record.text = text;
        record.due = screenAt(due);
        record.setAt = screenAt("2026-11-01 09:00");
        if (reached)
            record.reachedAt = screenAt("2026-12-02 09:00");
        goals.saveGoal(record);
    };
    // The tests pick goals by index, so this order matters: 0 is this overdue one, 1 the first of
    // four that share 11 December, 5 the iOS app. A new goal belongs at the end.
    goal(u"Pricing page live"_qs, "2026-12-04 00:00");
    goal(u"Ten paying customers for the shop"_qs, "2026-12-11 00:00");
    goal(u"Beta invite mail"_qs, "2026-12-11 00:00");
    goal(u"Landing page copy"_qs, "2026-12-11 00:00");
    goal(u"Press kit"_qs, "2026-12-11 00:00");
    goal(u"iOS app in review"_qs, "2026-12-22 00:00");
    // Lies past 10 January, the last day of the calendar's range, while the goals above fall
    // inside it.
    goal(u"First conference talk"_qs, "2027-02-15 00:00");
    goal(u"Newsletter relaunch"_qs, "2026-12-03 00:00", true);
    QDir(QFileInfo(TodoStore::todosFilePath()).absolutePath()).removeRecursively();
    TodoStore& todos = fixture.store().attachOnce<TodoStore>();
    // A null due leaves the to-do without a date.
    const auto todo = [&todos](const char* text, const char* due) {
        Todo item;
        item.text = QString::fromUtf8(text);
        item.createdAt = screenAt("2026-12-01 09:00");
        if (due)
            item.due = screenAt(due);
        todos.saveTodo(item);
    };
    todo("Call the tax office", "2026-12-07 09:00");
    // Due at 10:00 today, so its hour has passed at 15:30 but its day has not.
    todo("Renew the domain", "2026-12-09 10:00");
    todo("Review pull request 42", "2026-12-10 09:00");
    todo("Book train tickets", "2026-12-10 12:00");
    todo("Order business cards", "2026-12-10 16:00");
    todo("Back up the laptop", "2026-12-16 00:00");
    todo("Read the licence terms of the fonts the installer ships with", nullptr);
    // Starts with no sheet requested, so an editor seen later comes from the test's own request.
    goals.setGoalSheet(std::nullopt);
    fixture.store().reportStatus(lcStore(), u"Ready"_qs);
    return goals;
}

// A failed QVERIFY in here marks the test as failed but returns only from this helper; the calling
// test goes on.
void shoot(QWidget& window, const QString& name)
{
    QVERIFY(test::xscreen::save(test::xscreen::drawnGrab(window), name));
}

} // namespace

// The goals list, the calendar and the goal editor as a user sees them on a display, on a fixed
// day, at the usual window size and at the window's smallest.
class GoalScreensTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The window is reached through static calls and would outlive a test function. QtTest runs
    // this after every data row, also a failed one, so each row gets a new window.
    void cleanup() { MainWindow::release(); }

    void goalsOnScreen_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1440x900") << QSize(1440, 900);
        QTest::newRow("minimum") << QSize(1100, 700);
    }

    void goalsOnScreen()
    {
        QFETCH(QSize, size);
        ShellFixture fixture(ShellFixture::Features::None);
        GoalStore& goals = seed(fixture);
        registerGoalViews(fixture.registry());
        const QString tag = QString::fromUtf8(QTest::currentDataTag());

        MainWindow::show(MainList::Ziele, u"calendar"_qs);
        MainWindowView* window = MainWindow::window();
        QVERIFY(window);
        window->resize(size);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // A window cannot go below its minimum size: if that were 1120x700, asking for 1100x700
        // would give 1120x700.
        QCOMPARE(window->size(), size.expandedTo(window->minimumSize()));
        auto* calendar = window->findChild<GoalsCalendarPage*>();
        QVERIFY(calendar);
        // Six weeks from the Monday before the current week: 30 November plus 41 days is 10
        // January. That makes 42 cells, numbered 0 to 41.
        QCOMPARE(calendar->rangeTitle(), u"Nov 30 – Jan 10, 2027"_qs);
        // The whole grid in view, no sideways scrolling, every cell at least as high as its minimum.
        WeeksGrid& grid = calendar->grid();
        QTRY_VERIFY(grid.isVisible());
        // The visible region is clipped by the parents, so equal sizes mean that no part of the
        // grid is scrolled away or covered by their edges.
        QVERIFY(grid.visibleRegion().boundingRect().size() == grid.size());
        // Cell 41 is the last day of the bottom week, and cell 6 closes the first week at the
        // right edge.
        QVERIFY2(grid.cellRect(41).bottom() < grid.height(), qPrintable(QString::number(grid.height())));
        QVERIFY(grid.cellRect(6).right() < grid.width());
        QVERIFY(!calendar->sideList().horizontalScrollBar()->isVisible());
        QVERIFY2(test::screenChecks::cutLabels(*calendar).isEmpty(),
                 qPrintable(test::screenChecks::cutLabels(*calendar).join(u" | "_qs)));
        shoot(*window, u"GoalsCalendar-"_qs + tag);

        // The "…" of a goal line drops the menu of its quick actions below it.
        const QString key = goals.goals()[1].selectionKey();
        RowListView& side = calendar->sideList();
        side.scrollTo(side.rows().indexOfKey(key), QAbstractItemView::PositionAtCenter);
        // The scroll may settle later, so the rectangle is polled here and read once more below; a
        // click at an earlier position could miss.
        QTRY_VERIFY(side.viewport()->rect().contains(side.actionButtonRect(key, u"…"_qs)));
        const QRect more = side.actionButtonRect(key, u"…"_qs);
        QVERIFY2(side.viewport()->rect().contains(more), "the goal line's … is out of sight");
        QVERIFY2(!more.isEmpty(), "the goal line shows no …");
        QTest::mouseClick(side.viewport(), Qt::LeftButton, {}, more.center());
        auto* menu = calendar->findChild<QMenu*>(u"goalActions"_qs);
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        // Below the "…", inside the window: its right edge at the symbol's, as dropping from the
        // symbol's left would reach past the window's edge.
        const QRect symbol(side.viewport()->mapToGlobal(more.topLeft()), more.size());
        // Allows a small gap or a touching edge: with the symbol's bottom at 400, the menu may
        // start from 399 to 408.
        QVERIFY(menu->geometry().top() > symbol.bottom() - 2 && menu->geometry().top() <= symbol.bottom() + 8);
        QVERIFY2(
            window->geometry().contains(menu->geometry()),
            qPrintable(u"menu %1,%2 %3x%4"_qs.arg(menu->x()).arg(menu->y()).arg(menu->width()).arg(menu->height())));
        QCOMPARE(menu->geometry().right(), symbol.right());
        test::xscreen::drawAllNow();
        // The menu is a window of its own and would be absent from a grab of the main window, so
        // the screen is grabbed and cut to both.
        QVERIFY(test::xscreen::save(test::xscreen::grab().copy(window->geometry().united(menu->geometry())),
                                    u"GoalsCalendar-menu-"_qs + tag));
        // An open popup takes the mouse and keyboard, so it is closed before the next page is
        // shown.
        menu->close();

        // Reuses the open window: with a goal's key as the selection, the list and that goal's
        // page replace the calendar.
        MainWindow::show(MainList::Ziele, goals.goals()[1].selectionKey());
        QTRY_VERIFY(window->findChild<QWidget*>(u"goalsList"_qs));
        QTRY_VERIFY(window->findChild<QWidget*>(u"goalPage"_qs));
        test::xscreen::drawNow(*window);
        // The page never scrolls sideways in its column.
        for (QWidget* up = window->findChild<QWidget*>(u"goalPage"_qs); up; up = up->parentWidget()) {
            // Walks from the page up to the window and checks each scroll area on the way,
            // whichever of them holds the page.
            if (auto* scroll = qobject_cast<QAbstractScrollArea*>(up))
                QVERIFY(!scroll->horizontalScrollBar()->isVisible());
        }
        shoot(*window, u"GoalsList-"_qs + tag);

        // Storing a request is enough to open the editor; the presenter has it ready at once, so
        // only its exposure is waited for.
        goals.setGoalSheet(GoalSheetRequest{.goal = goals.goals()[0]});
        GoalEditor* editor = GoalSheetPresenter::of(fixture.store(), goals).editor();
        QVERIFY(editor);
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        QVERIFY2(test::screenChecks::cutLabels(*editor).isEmpty(),
                 qPrintable(test::screenChecks::cutLabels(*editor).join(u" | "_qs)));
        // The month's grid stands whole above the projects' section: every week, the last too.
        const auto placeIn = [editor](const QWidget& widget) {
            // Brings widgets with different parents into the editor's coordinates, so that their
            // rectangles can be compared.
            return QRect(widget.mapTo(editor, QPoint(0, 0)), widget.size());
        };
        const QWidget* picker = editor->findChild<QWidget*>(u"goalMonthPicker"_qs);
        QVERIFY(picker);
        const QRect month = placeIn(*picker);
        for (const QToolButton* day : picker->findChildren<QToolButton*>()) {
            // The picker may hold other tool buttons, so days are told by their name. Hidden ones
            // are skipped, as their geometry says nothing about the layout.
            if (day->objectName().startsWith(u"day-"_qs) && day->isVisibleTo(editor))
                QVERIFY2(month.contains(placeIn(*day)) && editor->rect().contains(placeIn(*day)),
                         qPrintable(day->objectName() + u" cut"_qs));
        }
        const QLabel* projects = nullptr;
        for (const QLabel* label : editor->findChildren<QLabel*>())
            if (label->text() == u"Which projects does it touch? (optional)"_qs)
                projects = label;
        QVERIFY(projects);
        // QRect's bottom is the last row inside it, so the strict comparison means that the two
        // share no pixel row.
        QVERIFY2(month.bottom() < placeIn(*projects).top(),
                 qPrintable(u"month to %1, projects from %2"_qs.arg(month.bottom()).arg(placeIn(*projects).top())));
        test::xscreen::drawNow(*editor);
        // The frame geometry is in screen coordinates, which fits the cut from a grab of the whole
        // screen.
        QVERIFY(test::xscreen::save(test::xscreen::grab().copy(editor->frameGeometry()), u"GoalEditor-"_qs + tag));
        editor->cancel();
        // The editor may go only once events run, hence the wait. The request has to be gone from
        // the store as well.
        QTRY_VERIFY(!GoalSheetPresenter::of(fixture.store(), goals).editor());
        QVERIFY(!goals.goalSheet());

        // The goals shown for a project ask for a new goal of it.
        const QUuid project = fixture.store().state().cachedFolders.front().id;
        MainWindow::showGoals(project);
        QCOMPARE(fixture.store().state().mainSelection, std::optional(u"calendar"_qs));
        // A request without a goal asks for a new one; the project it carries is the one to be set
        // on it.
        QVERIFY(goals.goalSheet() && !goals.goalSheet()->goal);
        QCOMPARE(goals.goalSheet()->project, std::optional(project));
        QTRY_VERIFY(GoalSheetPresenter::of(fixture.store(), goals).editor());
        GoalSheetPresenter::of(fixture.store(), goals).editor()->cancel();
    }

    // The project page holds the project's goals under its header.
    void projectGoalsOnScreen_data() { goalsOnScreen_data(); }

    // Gives two seeded goals a project, opens that project's page and reads the goals section
    // back.
    void projectGoalsOnScreen()
    {
        QFETCH(QSize, size);
        ShellFixture fixture(ShellFixture::Features::None);
        fixture.store().attach<SteeringStore>();
        fixture.store().attach<LifecycleStore>();
        fixture.store().attach<AnalysisStore>();
        fixture.store().attach<DoormanStore>(DoormanPeers{});
        GoalStore& goals = seed(fixture);
        registerProjectsViews(fixture.registry());
        registerGoalViews(fixture.registry());
        const FolderCache project = fixture.store().state().cachedFolders.front();
        // The braced list copies both goals before the loop starts, so saving the first cannot
        // change which goal comes second.
        for (Goal goal : {goals.goals()[0], goals.goals()[5]}) {
            // Goals refer to a project by its path, while the window below is opened by the
            // project's id.
            goal.projects = {project.path};
            goals.saveGoal(goal);
        }
        MainWindow::showProject(project.id, ProjectTab::Overview);
        MainWindowView* window = MainWindow::window();
        QVERIFY(window);
        window->resize(size);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto* section = window->findChild<ProjectGoalSection*>();
        QVERIFY(section);
        QTRY_VERIFY(section->isVisible());
        const QStringList texts = section->texts();
        // The texts are searched rather than compared in order, so the section may show other
        // lines between them.
        QVERIFY2(texts.contains(u"Goals"_qs) && texts.contains(u"Pricing page live"_qs)
                     && texts.contains(u"iOS app in review"_qs) && texts.contains(u"Add a Goal…"_qs),
                 qPrintable(texts.join(u" | "_qs)));
        // Labels can still be too narrow until the layout settles, so the check is repeated before
        // the picture is taken.
        QTRY_VERIFY2(test::screenChecks::cutLabels(*section).isEmpty(),
                     qPrintable(test::screenChecks::cutLabels(*section).join(u" | "_qs)));
        shoot(*window, u"ProjectGoals-"_qs + QString::fromUtf8(QTest::currentDataTag()));
    }
};

TAVRIN_TEST(GoalScreensTest)
#include "GoalScreensTest.moc"
