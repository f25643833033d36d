/*
 * Checks the reckoning behind the calendar page without a store or a window: where its six weeks
 * start, how paging moves them, how their title reads, and how goals and to-dos are laid on their
 * days. The calendar is passed in with each call, so the tests choose the zone and the first
 * weekday. Moments are often handed over in UTC, which makes the code under test find the local
 * day itself. Indexes into the days count from the start, always a Monday at midnight.
 */
#include "Tavrin/Goals/CalendarWeeks.h"
#include "tests/support/Calendars.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

// The status is set from the flag and not worked out from the date, so a test decides by itself
// which goals count as reached.
GoalEntry weekEntry(const LocalCalendar& calendar, const char* text, const char* due, bool reached = false)
{
    GoalEntry entry;
    entry.goal.text = QString::fromLatin1(text);
    entry.goal.due = test::localAt(calendar, due);
    entry.status = reached ? GoalStatus::reached() : GoalStatus::open(1);
    // Any moment would do for these tests; the due day keeps status and goal in agreement.
    if (reached)
        entry.goal.reachedAt = entry.goal.due;
    return entry;
}

// Each to-do gets its own id; a null `due` makes an undated one, which belongs on no day.
CalendarTodo weekTodo(const LocalCalendar& calendar, const char* text, const char* due)
{
    CalendarTodo todo{QUuid::createUuid(), QString::fromLatin1(text), std::nullopt};
    if (due)
        todo.due = test::localAt(calendar, due);
    return todo;
}

} // namespace

class CalendarWeeksTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The page opens on the Monday before this week's Monday, whatever the first weekday.
    void defaultStart_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<int>("firstDay");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("start");
        // Zones on both sides of UTC: a start taken from the UTC date would go wrong in some of
        // these rows. Sunday 22:00 in Los Angeles is already Monday in UTC.
        for (const char* zone : {"Europe/Berlin", "America/Los_Angeles", "Pacific/Auckland"}) {
            const QByteArray z(zone);
            // 13 December is a Sunday. Its week still counts from Monday the 7th, even where weeks
            // begin on Sunday, and one week earlier is 30 November.
            QTest::addRow("%s Sunday, Sunday weeks", zone)
                << z << 7 << QStringLiteral("2026-12-13 22:00") << QStringLiteral("2026-11-30");
            // The same Sunday in its first hours, with weeks from Monday: the result must not
            // differ.
            QTest::addRow("%s Sunday, Monday weeks", zone)
                << z << 1 << QStringLiteral("2026-12-13 01:00") << QStringLiteral("2026-11-30");
            // One midnight later the new week has begun, and the start moves on to 7 December.
            QTest::addRow("%s Monday", zone)
                << z << 7 << QStringLiteral("2026-12-14 00:00") << QStringLiteral("2026-12-07");
            // Tuesday 31 March belongs to Monday the 30th, a week after the 23rd. In Berlin the
            // clocks go forward on the 29th, so taking off 7 times 24 hours would end at 23:00 on
            // Sunday the 22nd.
            QTest::addRow("%s across the clock change", zone)
                << z << 1 << QStringLiteral("2026-03-31 12:00") << QStringLiteral("2026-03-23");
        }
    }

    void defaultStart()
    {
        QFETCH(QByteArray, zone);
        QFETCH(int, firstDay);
        QFETCH(QString, now);
        QFETCH(QString, start);
        // The numbers are Qt's weekdays, 1 for Monday and 7 for Sunday.
        const LocalCalendar calendar = test::calendarIn(zone.constData(), static_cast<Qt::DayOfWeek>(firstDay));
        // The moment arrives in UTC, so the function has to turn it into the calendar's zone
        // before it looks for the weekday.
        const QDateTime first = CalendarWeeks::defaultStart(test::localAt(calendar, now.toLatin1().constData()).toUTC(),
                                                            calendar);
        // Compared as local text with its time, so a start that is an hour off midnight fails as
        // well.
        QCOMPARE(first.toTimeZone(calendar.zone).toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                 start + QStringLiteral(" 00:00"));
    }

    void pagingAndTitle()
    {
        const LocalCalendar calendar = test::calendarIn("Europe/Berlin");
        const QDateTime start = test::localAt(calendar, "2026-12-07 00:00");
        // 7 December plus 41 days is 17 January. The year is given once, and it is that of the
        // last day.
        QCOMPARE(CalendarWeeks::rangeTitle(start, calendar), QStringLiteral("Dec 7 – Jan 17, 2027"));
        QCOMPARE(CalendarWeeks::rangeTitle(test::localAt(calendar, "2026-11-02 00:00"), calendar),
                 QStringLiteral("Nov 2 – Dec 13, 2026"));
        // Weeks may be negative: 28 days before 7 December is 9 November, and the same step
        // forward leads back.
        const QDateTime back = CalendarWeeks::shifted(start, -4, calendar);
        QCOMPARE(back, test::localAt(calendar, "2026-11-09 00:00"));
        QCOMPARE(CalendarWeeks::shifted(back, 4, calendar), start);
        // Across the spring clock change the page stays on Mondays at midnight.
        QCOMPARE(CalendarWeeks::shifted(test::localAt(calendar, "2027-03-15 00:00"), 4, calendar),
                 test::localAt(calendar, "2027-04-12 00:00"));
    }

    void daysCarryTheirGoalsAndTodos()
    {
        // The labels expected below are in English, so they must not follow the default locale.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const LocalCalendar calendar = test::calendarIn("America/New_York");
        const QDateTime start = test::localAt(calendar, "2026-12-07 00:00");
        // 23:30 in New York is 04:30 on the 10th in UTC, but today has to be the 9th.
        const QDateTime now = test::localAt(calendar, "2026-12-09 23:30").toUTC(); // already the 10th in UTC
        // Five goals share the 9th, one lies a day before the first day shown, and one is on New
        // Year's Day.
        const std::vector<GoalEntry> goals{
            weekEntry(calendar, "g1", "2026-12-09 00:00"),      weekEntry(calendar, "g2", "2026-12-09 00:00"),
            weekEntry(calendar, "g3", "2026-12-09 00:00"),      weekEntry(calendar, "g4", "2026-12-09 00:00"),
            weekEntry(calendar, "r", "2026-12-09 00:00", true), weekEntry(calendar, "before", "2026-12-06 00:00"),
            weekEntry(calendar, "new year", "2027-01-01 00:00")};
        // Three times on the 10th, up to 23:59, belong to one day. 18 January at midnight is the
        // first moment after the range, while noon on the 17th is inside it.
        const std::vector<CalendarTodo> todos{
            weekTodo(calendar, "t1", "2026-12-10 09:00"),    weekTodo(calendar, "t2", "2026-12-10 18:00"),
            weekTodo(calendar, "t3", "2026-12-10 23:59"),    weekTodo(calendar, "undated", nullptr),
            weekTodo(calendar, "after", "2027-01-18 00:00"), weekTodo(calendar, "last", "2027-01-17 12:00")};
        const std::vector<CalendarDay> days = CalendarWeeks::days(start, goals, todos, now, calendar);

        QCOMPARE(int(days.size()), CalendarWeeks::dayCount);
        QCOMPARE(calendar.dayOf(days.front().day).dayOfWeek(), int(Qt::Monday));
        QCOMPARE(calendar.dayOf(days.back().day), QDate(2027, 1, 17));
        QCOMPARE(calendar.dayOf(days.back().day).dayOfWeek(), int(Qt::Sunday));

        // Day 0 is 7 December, so days 1, 2 and 3 are the 8th, 9th and 10th.
        const CalendarDay& yesterday = days[1];
        const CalendarDay& today = days[2];
        const CalendarDay& tomorrow = days[3];
        QVERIFY(yesterday.past && !yesterday.isToday);
        QVERIFY(!today.past && today.isToday);
        QVERIFY(!tomorrow.past && !tomorrow.isToday);

        QStringList goalTexts;
        for (const GoalEntry& entry : today.goals)
            goalTexts << entry.goal.text;
        // The day keeps all five goals in the order given; folding affects only the text that
        // tells how many more there are.
        QCOMPARE(goalTexts,
                 (QStringList{QStringLiteral("g1"), QStringLiteral("g2"), QStringLiteral("g3"), QStringLiteral("g4"),
                              QStringLiteral("r")}));
        // Three goals are shown, so five leave 2 over; with no to-dos the other text is empty and
        // not "+0".
        QCOMPARE(today.moreGoals(), QStringLiteral("+2"));
        QCOMPARE(today.moreTodos(), QString());
        QCOMPARE(tomorrow.todos.size(), std::size_t(3));
        // Only two to-dos are shown, so three leave 1 over.
        QCOMPARE(tomorrow.moreTodos(), QStringLiteral("+1 to-dos"));
        QCOMPARE(tomorrow.moreGoals(), QString());
        QCOMPARE(days.back().todos.size(), std::size_t(1));

        // Nothing outside the 42 days, nothing undated; every goal and to-do inside once.
        std::size_t placedGoals = 0;
        std::size_t placedTodos = 0;
        for (const CalendarDay& day : days) {
            placedGoals += day.goals.size();
            placedTodos += day.todos.size();
        }
        // Of seven goals, the one before the range drops out; of six to-dos, the undated one and
        // the one after it.
        QCOMPARE(placedGoals, std::size_t(6));
        QCOMPARE(placedTodos, std::size_t(4));

        // 7 December plus 25 days is 1 January.
        const CalendarDay& newYear = days[25];
        QVERIFY(newYear.firstOfMonth);
        // The month is named on its first day; other days carry the bare number, as the 9th does
        // below.
        QCOMPARE(newYear.label(calendar), QStringLiteral("Jan 1"));
        QCOMPARE(newYear.goals.front().goal.text, QStringLiteral("new year"));
        QVERIFY(!today.firstOfMonth);
        QCOMPARE(today.label(calendar), QStringLiteral("9"));
        // The default locale holds for the whole process, so it is put back for the tests that
        // follow.
        QLocale::setDefault(QLocale::c());
    }

    void foldsByCount_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("todos");
        QTest::addColumn<QString>("goals");
        QTest::newRow("one") << 1 << QString() << QString();
        QTest::newRow("two") << 2 << QString() << QString();
        // The first count at which the two differ: two to-dos have room, but three goals do.
        QTest::newRow("three") << 3 << QStringLiteral("+1 to-dos") << QString();
        QTest::newRow("four") << 4 << QStringLiteral("+2 to-dos") << QStringLiteral("+1");
        QTest::newRow("five") << 5 << QStringLiteral("+3 to-dos") << QStringLiteral("+2");
    }

    void foldsByCount()
    {
        QFETCH(int, count);
        QFETCH(QString, todos);
        QFETCH(QString, goals);
        CalendarDay day;
        // Blank entries are enough, since the texts depend on the counts alone.
        day.todos.resize(std::size_t(count));
        day.goals.resize(std::size_t(count));
        QCOMPARE(day.moreTodos(), todos);
        QCOMPARE(day.moreGoals(), goals);
    }
};

TAVRIN_TEST(CalendarWeeksTest)
#include "CalendarWeeksTest.moc"
