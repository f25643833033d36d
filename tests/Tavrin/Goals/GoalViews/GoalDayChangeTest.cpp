/*
 * Turns the fixture's clock past midnight and checks that goal views built before the turn show
 * the new day. Each test calls watchDays() on its fixture first, builds its view, checks what it
 * says for December 9 and then uses turnTo() to reach December 10. The same view object is read
 * before and after the turn, so it has to refresh itself.
 */
#include "Tavrin/Goals/Views/GoalPage.h"
#include "Tavrin/Goals/Views/GoalViews.h"
#include "Tavrin/Goals/Views/GoalsCalendarPage.h"
#include "Tavrin/Goals/Views/GoalsList.h"
#include "Tavrin/Goals/Views/ProjectGoalSection.h"
#include "Tavrin/Goals/Views/WeeksGrid.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Store/DayWatch.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "tests/Tavrin/Goals/GoalViews/GoalViewsFixture.h"
#include "tests/support/LabelTexts.h"
#include "tests/support/TestRegistry.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace tavrin;

namespace {

// The day the grid marks as today; none when the weeks shown do not hold it.
std::optional<QDateTime> todayCell(const GoalsCalendarPage& page)
{
    // The first marked day wins, so a second one would go unnoticed here.
    for (const CalendarDay& day : page.grid().days()) {
        if (day.isToday)
            return day.day;
    }
    return std::nullopt;
}

} // namespace

// At midnight the goal views count the days left from the new day by themselves: nothing in
// the goals changes, only the clock.
class GoalDayChangeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theListAndThePageCountDown()
    {
        test::GoalViewsFixture fixture;
        fixture.watchDays();
        const Goal goal = fixture.add(QStringLiteral("Launch"), "2026-12-14 00:00");
        GoalsList list(fixture.store(), fixture.goals());
        GoalPage page(fixture.store(), fixture.goals(), goal.id);
        // The spy starts after the goal is added, so that write is not counted; the zero at the
        // end shows the new texts did not come from a goals signal.
        QSignalSpy goalsChanged(&fixture.goals(), &GoalStore::goalsChanged);
        QVERIFY2(list.texts().contains(QStringLiteral("Mon, Dec 14 · 5 days left")),
                 qPrintable(list.texts().join(u'|')));
        QVERIFY(test::labelTexts(page).contains(QStringLiteral("5 days left")));
        // The distance counts calendar days, not full 24-hour spans: from December 10, 00:01 to
        // December 14, 00:00 is a minute short of four days, yet the views say 4.
        fixture.turnTo("2026-12-10 00:01");
        QVERIFY2(list.texts().contains(QStringLiteral("Mon, Dec 14 · 4 days left")),
                 qPrintable(list.texts().join(u'|')));
        QVERIFY(test::labelTexts(page).contains(QStringLiteral("4 days left")));
        QCOMPARE(goalsChanged.count(), 0);
    }

    // The project page's goal counts the days overdue from the new day.
    void theProjectsGoalCountsOn()
    {
        test::GoalViewsFixture fixture;
        fixture.watchDays();
        fixture.add(QStringLiteral("Ship it"), "2026-12-07 00:00", {QStringLiteral("/w/atlas")});
        // The id is a fresh one, so the goal can be found only through the path it was given.
        ProjectGoalSection section(fixture.goals(), QUuid::createUuid(), QStringLiteral("/w/atlas"), false);
        QVERIFY(section.texts().contains(QStringLiteral("Monday, December 7, 2026 · 2 days overdue")));
        fixture.turnTo("2026-12-10 00:01");
        QVERIFY2(section.texts().contains(QStringLiteral("Monday, December 7, 2026 · 3 days overdue")),
                 qPrintable(section.texts().join(u'|')));
    }

    // Today moves on the calendar; the weeks the user paged to stay.
    void theCalendarMovesTodayAndKeepsItsWeeks()
    {
        test::GoalViewsFixture fixture;
        fixture.watchDays();
        GoalsCalendarPage page(fixture.store(), fixture.goals());
        // Paging back first gives the page a range that a reset to the current weeks would change.
        // Today still has to lie in the weeks shown, or todayCell() returns nothing and the
        // comparisons fail.
        page.button(QStringLiteral("weeksBack"))->click();
        const QString weeks = page.rangeTitle();
        QCOMPARE(todayCell(page), std::optional(fixture.at("2026-12-09 00:00")));
        fixture.turnTo("2026-12-10 00:01");
        QCOMPARE(page.rangeTitle(), weeks);
        QCOMPARE(todayCell(page), std::optional(fixture.at("2026-12-10 00:00")));
        // Index 37 is 5 * 7 + 2, the third day of the sixth week; it has to count as past once
        // today is December 10.
        QVERIFY(page.grid().days()[37].past);
    }

    // The sidebar reads the goals' badge again at a change of day.
    void theBadgeIsReadAgain()
    {
        test::GoalViewsFixture fixture;
        fixture.watchDays();
        fixture.add(QStringLiteral("Launch"), "2026-12-10 00:00");
        MainRegistry registry(fixture.store());
        registerGoalViews(registry);
        const MainListEntry* entry = registry.lists().entry(MainList::Ziele);
        QObject context;
        int reads = 0;
        // Stands in for the sidebar: the callback runs whenever the entry asks to be read again.
        entry->watch.connect(fixture.store(), &context, [&reads] { ++reads; });
        QCOMPARE(entry->text(fixture.at("2026-12-09 15:30")).badge,
                 std::optional(SidebarHint{QStringLiteral("1 day"), false}));
        // A later time on the same day must not cause a read; the crossing of midnight below
        // causes exactly one.
        fixture.turnTo("2026-12-09 23:59");
        QCOMPARE(reads, 0);
        fixture.turnTo("2026-12-10 00:01");
        QCOMPARE(reads, 1);
        QCOMPARE(entry->text(fixture.at("2026-12-10 00:01")).badge,
                 std::optional(SidebarHint{QStringLiteral("today"), false}));
    }
};

// The Q_OBJECT class is defined in this source file, so its moc output is included after it.
TAVRIN_TEST(GoalDayChangeTest)
#include "GoalDayChangeTest.moc"
