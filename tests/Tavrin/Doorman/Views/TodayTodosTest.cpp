/*
 * Follows a to-do from the store into Today's list, Today's row count and the sidebar entry of the
 * to-do list. The first test builds the list widget directly; the other two fill a MainRegistry
 * through the register functions and call the entry's callbacks as stored there. The fixture's day
 * is 9 December 2026, and its now is passed in wherever a count or badge depends on the time.
 */
#include "Tavrin/Doorman/Views/DoormanViews.h"
#include "Tavrin/Doorman/Views/HeuteList.h"
#include "Tavrin/Goals/Views/TodoViews.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "tests/Tavrin/Goals/TodoViews/TodoViewsFixture.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

class TodayTodosTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void todayListsTheDueToDosFirst()
    {
        test::TodoViewsFixture fixture;
        const Todo late = fixture.add(QStringLiteral("Late"), "2026-12-07 09:00");
        fixture.add(QStringLiteral("Now"), "2026-12-09 18:00");
        fixture.add(QStringLiteral("Tomorrow"), "2026-12-10 09:00");
        fixture.add(QStringLiteral("Undated"), nullptr);
        HeuteList list(fixture.store());
        // Five texts are the heading and two rows of title and subtitle. Late and Now make the 2;
        // Tomorrow and Undated do not count.
        QCOMPARE(list.texts().mid(0, 5),
                 (QStringList{QStringLiteral("To-Dos · 2"), QStringLiteral("Late"),
                              QStringLiteral("Overdue, Mon, Dec 7"), QStringLiteral("Now"), QStringLiteral("Today")}));
        QVERIFY(!list.texts().contains(QStringLiteral("Tomorrow")));
        // Done from Today: it leaves the section at once.
        fixture.todos().setTodoDone(late.id, true);
        // The same list object is read again with no refresh in between, so it has to follow the
        // store by itself.
        QCOMPARE(list.texts().mid(0, 3),
                 (QStringList{QStringLiteral("To-Dos · 1"), QStringLiteral("Now"), QStringLiteral("Today")}));
    }

    // The sidebar reads Today's row count again when a to-do comes due in it.
    void todaysCountFollowsTheToDos()
    {
        test::TodoViewsFixture fixture;
        MainRegistry registry(fixture.store());
        registerDoormanViews(registry);
        const MainListEntry* today = registry.lists().entry(MainList::Heute);
        // Both the entry and its callback are checked here, since the lines below call through
        // them.
        QVERIFY(today && today->rowCount);
        int rereads = 0;
        // Declared after the counter that the lambda writes to, so it is destroyed before the
        // counter.
        QObject context;
        today->watch.connect(fixture.store(), &context, [&rereads] { ++rereads; });
        fixture.add(QStringLiteral("Now"), "2026-12-09 18:00");
        // Exactly one: a missed change leaves 0, and a change announced twice gives 2. There is no
        // wait, so the notice must come during the add itself.
        QCOMPARE(rereads, 1);
        QCOMPARE(today->rowCount(fixture.now), qsizetype(1));
    }

    // The to-do list places its own row, in Today's group.
    void theToDoListStandsInToday()
    {
        test::TodoViewsFixture fixture;
        // Must stand before the registration, as it only catches warnings logged from here on.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("registered twice")));
        MainRegistry registry(fixture.store());
        // Today's own views are not registered here, so the section has to come from the to-do
        // list's entry.
        registerTodoViews(registry);
        const MainListEntry* entry = registry.lists().entry(MainList::Todos);
        QVERIFY(entry->widget);
        QCOMPARE(entry->section, std::optional(SidebarSection::Today));
        QVERIFY(registry.pages().has(RouteKind::Todo));
        fixture.add(QStringLiteral("Now"), "2026-12-09 18:00");
        QCOMPARE(entry->text(fixture.now).badge, std::optional(SidebarHint{QStringLiteral("1"), false}));
        std::vector<HeaderAction> actions = entry->headerActions();
        // Stops the test before actions[1] is read from a shorter list.
        QCOMPARE(actions.size(), size_t(2));
        QCOMPARE(actions[1].label, QStringLiteral("New To-Do…"));
        actions[1].run();
        // isNew tells an added to-do's sheet from one that edits an existing to-do.
        QVERIFY(fixture.todos().todoSheet() && fixture.todos().todoSheet()->isNew);
    }
};

TAVRIN_TEST(TodayTodosTest)
#include "TodayTodosTest.moc"
