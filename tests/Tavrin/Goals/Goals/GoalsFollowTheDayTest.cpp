#include "Tavrin/Goals/GoalStore.h"
#include "Tavrin/Goals/TodoStore.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "Tavrin/Store/DayWatch.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "tests/support/Calendars.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QtTest>

using namespace tavrin;

namespace {

const LocalCalendar berlin = test::calendarIn("Europe/Berlin");

QDateTime inBerlin(const char* local)
{
    return test::localAt(berlin, local);
}

} // namespace

// The goals and to-dos follow the store's day watch.
class GoalsFollowTheDayTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One test saves a goal: the others in this program start without a goals file.
    void cleanup() { QDir(QFileInfo(GoalStore::goalsFilePath()).absolutePath()).removeRecursively(); }

    // The projects' goal notes ("· 2 days left") are drawn again at a change of day.
    void theGoalNotesCountDown()
    {
        QDateTime now = inBerlin("2026-12-09 15:30");
        test::StoreFixture fixture;
        SteeringStore& steering = fixture.store().attach<SteeringStore>();
        DayWatch& watch = fixture.store().attach<DayWatch>();
        GoalStore& goals = fixture.store().attach<GoalStore>();
        watch.setCalendar([] { return berlin; });
        watch.setClock([&now] { return now; });
        goals.setClock([&now] { return now; });
        goals.setCalendar(berlin);
        Goal goal;
        goal.text = QStringLiteral("Ship it");
        goal.due = inBerlin("2026-12-11 00:00");
        goal.projects = {QStringLiteral("/w/alpha")};
        goals.saveGoal(goal);
        int redraws = 0;
        QObject watcher;
        steering.notes().watchGoalNotes(&watcher, [&redraws] { ++redraws; });
        now = inBerlin("2026-12-10 00:01");
        watch.check();
        QCOMPARE(redraws, 1);
        QCOMPARE(steering.notes().goalNote(QStringLiteral("/w/alpha")),
                 std::optional(QStringLiteral("Goal: Ship it · 1 day left")));
    }

    // The stores take the system's new time zone when it changes; a calendar set by hand stays.
    void theStoresCalendarFollowsTheSystemZone()
    {
        const QByteArray zoneBefore = qgetenv("TZ");
        const auto restore = qScopeGuard([&zoneBefore] {
            if (zoneBefore.isNull())
                qunsetenv("TZ");
            else
                qputenv("TZ", zoneBefore);
        });
        qputenv("TZ", "Europe/Berlin");
        test::StoreFixture fixture;
        DayWatch& watch = fixture.store().attach<DayWatch>();
        GoalStore& goals = fixture.store().attach<GoalStore>();
        TodoStore& todos = fixture.store().attach<TodoStore>();
        todos.setCalendar(test::calendarIn("Europe/Lisbon"));
        QCOMPARE(goals.calendar().zone.id(), QByteArray("Europe/Berlin"));
        qputenv("TZ", "Asia/Tokyo");
        watch.check();
        QCOMPARE(goals.calendar().zone.id(), QByteArray("Asia/Tokyo"));
        QCOMPARE(todos.calendar().zone.id(), QByteArray("Europe/Lisbon"));
    }
};

TAVRIN_TEST(GoalsFollowTheDayTest)
#include "GoalsFollowTheDayTest.moc"
