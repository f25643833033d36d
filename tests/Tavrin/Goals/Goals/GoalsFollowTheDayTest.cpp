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

// The day watch, the goals and the to-dos on one store.
struct ZoneSlices {
    test::StoreFixture fixture;
    DayWatch& watch = fixture.store().attach<DayWatch>();
    GoalStore& goals = fixture.store().attach<GoalStore>();
    TodoStore& todos = fixture.store().attach<TodoStore>();

    // The zones of the goals' and the to-dos' calendars.
    QByteArray zones() const { return goals.calendar().zone.id() + ' ' + todos.calendar().zone.id(); }
};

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
        fixture.store().clock().setCalendar([] { return berlin; });
        fixture.store().setClock([&now] { return now; });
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

    // The slices take the system's new time zone when it changes; a calendar set on the store
    // stays.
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
        {
            ZoneSlices system;
            QCOMPARE(system.zones(), QByteArray("Europe/Berlin Europe/Berlin"));
            qputenv("TZ", "Asia/Tokyo");
            system.watch.check();
            QCOMPARE(system.zones(), QByteArray("Asia/Tokyo Asia/Tokyo"));
        }
        qputenv("TZ", "Europe/Berlin");
        ZoneSlices fixed;
        fixed.fixture.store().clock().setCalendar([] { return test::calendarIn("Europe/Lisbon"); });
        QCOMPARE(fixed.zones(), QByteArray("Europe/Lisbon Europe/Lisbon"));
        qputenv("TZ", "Asia/Tokyo");
        fixed.watch.check();
        QCOMPARE(fixed.zones(), QByteArray("Europe/Lisbon Europe/Lisbon"));
    }
};

TAVRIN_TEST(GoalsFollowTheDayTest)
#include "GoalsFollowTheDayTest.moc"
