/*
 * Turns the fixture's clock past midnight and checks that lists, a page and sidebar badges move on
 * although no stored to-do changes. Each test starts the day watch first, adds to-dos dated around
 * Wednesday, December 9, builds what it looks at and compares it before and after the turn. No
 * test asks a view to refresh, so the new texts have to come from the turn of the clock alone.
 */
#include "Tavrin/Doorman/Views/DoormanViews.h"
#include "Tavrin/Doorman/Views/HeuteList.h"
#include "Tavrin/Goals/Views/TodoList.h"
#include "Tavrin/Goals/Views/TodoPage.h"
#include "Tavrin/Goals/Views/TodoViews.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Store/DayWatch.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "tests/Tavrin/Goals/TodoViews/TodoViewsFixture.h"
#include "tests/support/LabelTexts.h"
#include "tests/support/TestRegistry.h"

#include <QSignalSpy>
#include <QtTest>

using namespace tavrin;

namespace {

// How often a list's badge is read again.
struct BadgeReads {
    // Passed as the context of the connection whose lambda counts into this struct, so the context
    // and the counter it guards live equally long.
    QObject context;
    int count = 0;
};

} // namespace

// At midnight the to-do views move their to-dos to the new day by themselves: nothing in the
// to-dos changes, only the clock.
class TodoDayChangeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void todayMovesAToDoToOverdue()
    {
        test::TodoViewsFixture fixture;
        fixture.watchDays();
        fixture.add(QStringLiteral("Ship"), "2026-12-09 18:00");
        fixture.add(QStringLiteral("Tomorrow"), "2026-12-10 09:00");
        HeuteList today(fixture.store());
        // Created after both to-dos are added, so it starts at zero. The count of 0 at the end
        // then proves that the new texts did not come from a change in the store.
        QSignalSpy todosChanged(&fixture.todos(), &TodoStore::todosChanged);
        QCOMPARE(today.texts().mid(0, 3),
                 (QStringList{QStringLiteral("To-Dos · 1"), QStringLiteral("Ship"), QStringLiteral("Today")}));
        fixture.turnTo("2026-12-10 00:01");
        // One turn moves both: "Ship" (due December 9) becomes overdue, and "Tomorrow" (due
        // December 10) enters the list as due today, which takes the heading from 1 to 2.
        QCOMPARE(
            today.texts().mid(0, 5),
            (QStringList{QStringLiteral("To-Dos · 2"), QStringLiteral("Ship"), QStringLiteral("Overdue, Wed, Dec 9"),
                         QStringLiteral("Tomorrow"), QStringLiteral("Today")}));
        QCOMPARE(todosChanged.count(), 0);
    }

    void theListAndThePageMoveToTheNewDay()
    {
        test::TodoViewsFixture fixture;
        fixture.watchDays();
        const Todo todo = fixture.add(QStringLiteral("Ship"), "2026-12-09 18:00");
        TodoList list(fixture.store(), fixture.todos());
        TodoPage page(fixture.store(), fixture.todos(), todo.id);
        QCOMPARE(list.texts().mid(0, 3),
                 (QStringList{QStringLiteral("Today"), QStringLiteral("Ship"), QStringLiteral("Today")}));
        QVERIFY(test::labelTexts(page).contains(QStringLiteral("Today")));
        fixture.turnTo("2026-12-10 00:01");
        QCOMPARE(
            list.texts().mid(0, 3),
            (QStringList{QStringLiteral("Overdue"), QStringLiteral("Ship"), QStringLiteral("Overdue, Wed, Dec 9")}));
        const QStringList labels = test::labelTexts(page);
        QVERIFY2(labels.contains(QStringLiteral("Overdue, Wed, Dec 9")), qPrintable(labels.join(u'|')));
    }

    // The sidebar reads the to-dos' and Today's badges again at a change of day.
    void theBadgesAreReadAgain()
    {
        test::TodoViewsFixture fixture;
        fixture.watchDays();
        fixture.add(QStringLiteral("Ship"), "2026-12-09 18:00");
        MainRegistry registry(fixture.store());
        registerTodoViews(registry);
        registerDoormanViews(registry);
        BadgeReads todos;
        BadgeReads today;
        registry.lists().entry(MainList::Todos)->watch.connect(fixture.store(), &todos.context, [&todos] {
            ++todos.count;
        });
        registry.lists().entry(MainList::Heute)->watch.connect(fixture.store(), &today.context, [&today] {
            ++today.count;
        });
        QCOMPARE(registry.lists().entry(MainList::Todos)->text(fixture.now).badge,
                 std::optional(SidebarHint{QStringLiteral("1"), false}));
        // Still the same day, so a mere step of the clock must not cause a read. Two minutes later
        // the date changes, and each badge is read exactly once.
        fixture.turnTo("2026-12-09 23:59");
        QCOMPARE(todos.count, 0);
        fixture.turnTo("2026-12-10 00:01");
        QCOMPARE(todos.count, 1);
        QCOMPARE(today.count, 1);
        // The badge's number stays 1, as "Ship" is still the only to-do that counts. Only the flag
        // turns from false to true, now that it is overdue.
        QCOMPARE(registry.lists().entry(MainList::Todos)->text(fixture.now).badge,
                 std::optional(SidebarHint{QStringLiteral("1"), true}));
    }
};

TAVRIN_TEST(TodoDayChangeTest)
#include "TodoDayChangeTest.moc"
