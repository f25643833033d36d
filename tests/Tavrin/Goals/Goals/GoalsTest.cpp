/*
 * Checks the rules that turn goals into what the user reads: status labels, the open and overdue
 * lists, the note for a project, the timeline sections and the import of project goals. Most cases
 * build goals with goalDue, fix "now" as a wall-clock time in a named zone, and pass goals, moment
 * and calendar straight to Goals, so no case depends on the machine's own clock or zone. Results
 * are flattened to short texts, which makes one comparison cover both membership and order. A
 * method ending in _data fills a table, and Qt Test runs the method of the same name once for each
 * of its rows.
 */
#include "Tavrin/Goals/Goals.h"
#include "tests/support/Calendars.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

// Leaves the reached date and the projects unset, so the goal counts as open and belongs to no
// project until a case says otherwise.
Goal goalDue(const QString& text, const QDateTime& due)
{
    Goal goal;
    goal.text = text;
    goal.due = due;
    // The goal is set before it falls due: a due date of 13 December gives 3 November.
    goal.setAt = due.addDays(-40);
    return goal;
}

// Keeps the order of the input, so comparing the result also checks sorting.
QStringList textsOf(const std::vector<Goal>& goals)
{
    QStringList texts;
    for (const Goal& goal : goals)
        texts << goal.text;
    return texts;
}

// "Overdue: a b | This week: c" — the timeline at a glance.
QString timelineText(const std::vector<GoalSection>& sections)
{
    QStringList parts;
    for (const GoalSection& section : sections) {
        QStringList texts;
        for (const GoalEntry& entry : section.entries)
            texts << entry.goal.text;
        // A section without entries would still leave its title and a colon here, so a comparison
        // fails if the timeline returns an empty section.
        parts << goalBucketTitle(section.bucket) + QStringLiteral(": ") + texts.join(QLatin1Char(' '));
    }
    // No sections give an empty text, which compares equal to the QString() that cases expect when
    // a goal is not shown.
    return parts.join(QStringLiteral(" | "));
}

} // namespace

class GoalsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The day boundaries are the user's, not UTC's: late in the evening in every zone.
    void statusCountsLocalDays_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("label");
        // Every zone gets the same six local dates and labels, 24 rows in all. The zone is part of
        // the row name so that a failure tells which one broke.
        for (const char* zone : {"Europe/Berlin", "Pacific/Auckland", "America/Los_Angeles", "UTC"}) {
            const QByteArray z(zone);
            QTest::addRow("%s later today", zone)
                << z << QStringLiteral("2026-12-13 23:50") << QStringLiteral("due today");
            // At 23:30 this moment is already 23 and a half hours past, yet the goal is due today:
            // the calendar day decides, not the moment.
            QTest::addRow("%s early today", zone)
                << z << QStringLiteral("2026-12-13 00:00") << QStringLiteral("due today");
            // Only 30 minutes after "now", but on the next local day, so it counts as a full day
            // left.
            QTest::addRow("%s tomorrow", zone)
                << z << QStringLiteral("2026-12-14 00:00") << QStringLiteral("1 day left");
            QTest::addRow("%s in five days", zone)
                << z << QStringLiteral("2026-12-18 00:00") << QStringLiteral("5 days left");
            // Less than 24 hours before "now" (23 hours and 31 minutes), so dividing the elapsed
            // time by 24 hours would give 0 days instead of 1.
            QTest::addRow("%s yesterday", zone)
                << z << QStringLiteral("2026-12-12 23:59") << QStringLiteral("1 day overdue");
            QTest::addRow("%s ten days ago", zone)
                << z << QStringLiteral("2026-12-03 00:00") << QStringLiteral("10 days overdue");
        }
    }

    void statusCountsLocalDays()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, due);
        QFETCH(QString, label);
        const LocalCalendar calendar = test::calendarIn(zone.constData());
        // Both moments go in as UTC, which leaves the calendar as the only source of the zone. In
        // Los Angeles 23:30 on the 13th is 07:30 UTC on the 14th, and local midnight of the 14th
        // is 08:00 UTC on that same day. Counting UTC days would therefore say "due today" where
        // "1 day left" is expected.
        const QDateTime now = test::localAt(calendar, "2026-12-13 23:30").toUTC();
        const Goal goal = goalDue(QStringLiteral("g"), test::localAt(calendar, due.toLatin1().constData()).toUTC());
        QCOMPARE(Goals::status(goal, now, calendar).label(), label);
    }

    void reachedWinsOverEveryDate()
    {
        const LocalCalendar calendar = test::calendarIn("Europe/Berlin");
        Goal goal = goalDue(QStringLiteral("g"), test::localAt(calendar, "2026-01-01 00:00"));
        // By its date alone this goal would be 346 days overdue at the "now" below; the reached
        // date has to take precedence.
        goal.reachedAt = goal.due;
        const GoalStatus status = Goals::status(goal, test::localAt(calendar, "2026-12-13 12:00"), calendar);
        QCOMPARE(status, GoalStatus::reached());
        QCOMPARE(status.label(), QStringLiteral("reached"));
    }

    void openOverdueAndProjectGoal()
    {
        const LocalCalendar calendar = test::calendarIn("Europe/Berlin");
        const QDateTime now = test::localAt(calendar, "2026-12-13 12:00");
        Goal late = goalDue(QStringLiteral("late"), test::localAt(calendar, "2026-12-20 00:00"));
        late.projects = {QStringLiteral("/w/alpha")};
        // Shares its due date with "late" to create a tie, which the expected lists settle by the
        // order in the input.
        Goal same = goalDue(QStringLiteral("same"), late.due);
        same.projects = {QStringLiteral("/w/alpha")};
        Goal past = goalDue(QStringLiteral("past"), test::localAt(calendar, "2026-12-10 00:00"));
        past.projects = {QStringLiteral("/w/beta")};
        Goal done = goalDue(QStringLiteral("done"), test::localAt(calendar, "2026-12-01 00:00"));
        done.reachedAt = now;
        done.projects = {QStringLiteral("/w/beta")};
        Goal today = goalDue(QStringLiteral("today"), test::localAt(calendar, "2026-12-13 00:00"));
        // Deliberately not in due order, so the expected lists only come out if the functions sort
        // and filter themselves.
        const std::vector<Goal> goals{late, done, same, past, today};

        QCOMPARE(textsOf(Goals::open(goals)),
                 (QStringList{QStringLiteral("past"), QStringLiteral("today"), QStringLiteral("late"),
                              QStringLiteral("same")}));
        // "today" was due at 00:00 and it is now noon, but a goal becomes overdue only when its
        // local day is over. "done" has an earlier date and is left out because it is reached.
        QCOMPARE(textsOf(Goals::overdue(goals, now, calendar)), QStringList{QStringLiteral("past")});
        QCOMPARE(Goals::openGoal(QStringLiteral("/w/alpha"), goals)->text, QStringLiteral("late"));
        // "done" has the earlier due date in this project, 1 December against 10 December, but a
        // reached goal is passed over.
        QCOMPARE(Goals::openGoal(QStringLiteral("/w/beta"), goals)->text, QStringLiteral("past"));
        // Paths are compared exactly: a trailing slash makes it another project, and the result is
        // then empty.
        QVERIFY(!Goals::openGoal(QStringLiteral("/w/alpha/"), goals));
        QVERIFY(!Goals::openGoal(QStringLiteral("/w/gamma"), goals));
    }

    // What a Continuing row says of its project's goal: the first open goal by due date, its
    // status counted in the user's days.
    void openGoalNoteNamesTheFirstOpenGoal_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("note");
        QTest::newRow("the earlier of two") << QStringLiteral("/w/alpha") << QStringLiteral("Goal: beta · 1 day left");
        QTest::newRow("overdue") << QStringLiteral("/w/late") << QStringLiteral("Goal: late · 2 days overdue");
        QTest::newRow("due today") << QStringLiteral("/w/today") << QStringLiteral("Goal: today · due today");
        // An empty text stands for "no note" in this table, because the check below replaces a
        // missing value with QString().
        QTest::newRow("only a reached goal") << QStringLiteral("/w/done") << QString();
        QTest::newRow("a trailing slash is another path") << QStringLiteral("/w/alpha/") << QString();
        QTest::newRow("no goal") << QStringLiteral("/w/none") << QString();
    }

    void openGoalNoteNamesTheFirstOpenGoal()
    {
        QFETCH(QString, path);
        QFETCH(QString, note);
        const LocalCalendar calendar = test::calendarIn("Pacific/Auckland");
        // 23:30 in Auckland: in UTC it is still the day before.
        const QDateTime now = test::localAt(calendar, "2026-12-09 23:30").toUTC();
        const auto goalOf = [&calendar](const char* text, const char* due, const char* project) {
            Goal goal = goalDue(QString::fromLatin1(text), test::localAt(calendar, due).toUTC());
            goal.projects = {QString::fromLatin1(project)};
            return goal;
        };
        Goal alpha = goalOf("alpha", "2026-12-20 00:00", "/w/alpha");
        Goal beta = goalOf("beta", "2026-12-10 00:00", "/w/beta");
        // One goal can belong to several projects. For /w/alpha both goals are candidates, and
        // beta wins with 10 December over 20 December although alpha comes first in the list.
        beta.projects << QStringLiteral("/w/alpha");
        Goal done = goalOf("done", "2026-12-09 00:00", "/w/done");
        done.reachedAt = now;
        const std::vector<Goal> goals{alpha, beta, done, goalOf("late", "2026-12-07 00:00", "/w/late"),
                                      goalOf("today", "2026-12-09 00:00", "/w/today")};
        QCOMPARE(Goals::openGoalNote(path, goals, now, calendar).value_or(QString()), note);
    }

    // Wednesday 9 December 2026, noon.
    void timelinePlacesEachGoal_data()
    {
        QTest::addColumn<QByteArray>("zone");
        // Holds a Qt::DayOfWeek value: 1 is Monday, 7 is Sunday.
        QTest::addColumn<int>("firstDay");
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("bucket");
        for (const char* zone : {"Europe/Berlin", "Pacific/Auckland", "America/New_York"}) {
            const QByteArray z(zone);
            QTest::addRow("%s yesterday", zone)
                << z << 1 << QStringLiteral("2026-12-08 00:00") << QStringLiteral("Overdue");
            QTest::addRow("%s today", zone)
                << z << 1 << QStringLiteral("2026-12-09 00:00") << QStringLiteral("This week");
            // With weeks from Monday, the week of Wednesday the 9th runs from the 7th to the 13th,
            // so this Sunday is its last day.
            QTest::addRow("%s Sunday, Monday weeks", zone)
                << z << 1 << QStringLiteral("2026-12-13 00:00") << QStringLiteral("This week");
            // With weeks from Sunday, the same week runs from the 6th to the 12th, and the 13th
            // already opens the next one.
            QTest::addRow("%s Sunday, Sunday weeks", zone)
                << z << 7 << QStringLiteral("2026-12-13 00:00") << QStringLiteral("Next 30 days");
            QTest::addRow("%s Saturday, Sunday weeks", zone)
                << z << 7 << QStringLiteral("2026-12-12 23:00") << QStringLiteral("This week");
            QTest::addRow("%s next Monday", zone)
                << z << 1 << QStringLiteral("2026-12-14 00:00") << QStringLiteral("Next 30 days");
            // 9 December plus 30 days is 8 January. The limit is the start of that day and
            // includes it, although "now" is noon; one minute past midnight is already "Later".
            QTest::addRow("%s day 30 at its start", zone)
                << z << 1 << QStringLiteral("2027-01-08 00:00") << QStringLiteral("Next 30 days");
            QTest::addRow("%s day 30 a minute later", zone)
                << z << 1 << QStringLiteral("2027-01-08 00:01") << QStringLiteral("Later");
        }
    }

    void timelinePlacesEachGoal()
    {
        QFETCH(QByteArray, zone);
        QFETCH(int, firstDay);
        QFETCH(QString, due);
        QFETCH(QString, bucket);
        const LocalCalendar calendar = test::calendarIn(zone.constData(), static_cast<Qt::DayOfWeek>(firstDay));
        const QDateTime now = test::localAt(calendar, "2026-12-09 12:00").toUTC();
        const Goal goal = goalDue(QStringLiteral("g"), test::localAt(calendar, due.toLatin1().constData()).toUTC());
        // The whole text is compared, so the goal must appear in exactly one section and no other
        // section may be present.
        QCOMPARE(timelineText(Goals::timeline({goal}, now, calendar)), bucket + QStringLiteral(": g"));
    }

    void timelineOrdersAndDropsOldReachedGoals()
    {
        const LocalCalendar calendar = test::calendarIn("Europe/Berlin");
        const QDateTime now = test::localAt(calendar, "2026-12-09 12:00");
        // Counts back from "now" to the reached date; the due date is given separately and does
        // not decide whether the goal is still shown.
        auto reachedGoal = [&](const char* text, const char* due, int daysAgo) {
            Goal goal = goalDue(QString::fromLatin1(text), test::localAt(calendar, due));
            goal.reachedAt = now.addDays(-daysAgo);
            return goal;
        };
        const std::vector<Goal> goals{
            goalDue(QStringLiteral("b"), test::localAt(calendar, "2026-12-20 00:00")),
            reachedGoal("old", "2026-12-01 00:00", 31),
            reachedGoal("r1", "2026-11-01 00:00", 29),
            goalDue(QStringLiteral("a"), test::localAt(calendar, "2026-12-18 00:00")),
            goalDue(QStringLiteral("c"), test::localAt(calendar, "2026-12-20 00:00")),
            reachedGoal("r2", "2026-11-20 00:00", 2),
            goalDue(QStringLiteral("x"), test::localAt(calendar, "2026-12-01 00:00")),
        };
        // "a" is due on the 18th and precedes "b" and "c", which share the 20th and keep their
        // input order. Among the reached goals r2, reached 2 days ago, precedes r1, reached 29
        // days ago. "old" was reached 31 days ago and is dropped; its past due date does not bring
        // it back as overdue.
        QCOMPARE(timelineText(Goals::timeline(goals, now, calendar)),
                 QStringLiteral("Overdue: x | Next 30 days: a b c | Reached: r2 r1"));
        // Seven goals go in and "old" falls out, which leaves six entries across the three
        // sections.
        QCOMPARE(Goals::entries(Goals::timeline(goals, now, calendar)).size(), std::size_t(6));
        QVERIFY(Goals::timeline({}, now, calendar).empty());
    }

    // The thirty days a reached goal stays are counted on the wall clock, also when summer
    // time ended in between and the moment comes in UTC, as the clock gives it.
    void reachedGoalsStayThirtyWallClockDays_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("reached");
        QTest::addColumn<bool>("shown");
        for (const char* zone : {"Europe/Berlin", "America/New_York"}) {
            const QByteArray z(zone);
            // The limit is 5 November 10:00 minus 30 local days, so 6 October 10:00. In Berlin
            // "now" is 09:00 UTC, and 30 days back in UTC would be 11:00 local summer time, which
            // would wrongly drop this row and the next.
            QTest::addRow("%s half an hour inside", zone) << z << QStringLiteral("2026-10-06 10:30") << true;
            QTest::addRow("%s at the limit", zone) << z << QStringLiteral("2026-10-06 10:00") << true;
            QTest::addRow("%s half an hour outside", zone) << z << QStringLiteral("2026-10-06 09:30") << false;
        }
    }

    void reachedGoalsStayThirtyWallClockDays()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, reached);
        QFETCH(bool, shown);
        const LocalCalendar calendar = test::calendarIn(zone.constData());
        const QDateTime now = test::localAt(calendar, "2026-11-05 10:00").toUTC();
        Goal goal = goalDue(QStringLiteral("r"), test::localAt(calendar, "2026-10-01 00:00").toUTC());
        goal.reachedAt = test::localAt(calendar, reached.toLatin1().constData()).toUTC();
        QCOMPARE(timelineText(Goals::timeline({goal}, now, calendar)),
                 shown ? QStringLiteral("Reached: r") : QString());
    }

    void importsReadableProjectGoals()
    {
        const QDateTime now = QDateTime(QDate(2026, 5, 1), QTime(9, 0), Qt::UTC);
        // The texts are, in order, the goal's text, due date, set date and reached date; the last
        // two may be absent.
        const std::vector<std::pair<QString, ProjectGoal>> projectGoals{
            {QStringLiteral("/w/a"),
             {QStringLiteral("A"), QStringLiteral("2026-06-01T00:00:00Z"), QStringLiteral("2026-04-01T10:00:00Z"),
              std::nullopt}},
            {QStringLiteral("/w/b"), {QStringLiteral("B"), QStringLiteral("next week"), std::nullopt, std::nullopt}},
            {QStringLiteral("/w/c"),
             {QStringLiteral("C"), QStringLiteral("2026-07-01T00:00:00.250Z"), QStringLiteral("garbage"),
              QStringLiteral("2026-06-02T00:00:00Z")}},
        };
        const std::vector<Goal> goals = Goals::imported(projectGoals, now);
        // "B" is skipped because its due date cannot be read, so index 1 below is "C". The
        // fraction of a second in the due date of "C" is accepted.
        QCOMPARE(textsOf(goals), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
        QCOMPARE(goals[0].projects, QStringList{QStringLiteral("/w/a")});
        QCOMPARE(goals[0].setAt, QDateTime(QDate(2026, 4, 1), QTime(10, 0), Qt::UTC));
        QVERIFY(!goals[0].reached());
        QCOMPARE(goals[1].projects, QStringList{QStringLiteral("/w/c")});
        // An unreadable set date does not cost the goal its import: the import moment takes its
        // place.
        QCOMPARE(goals[1].setAt, now);
        QCOMPARE(goals[1].reachedAt, std::optional(QDateTime(QDate(2026, 6, 2), QTime(0, 0), Qt::UTC)));
        QVERIFY(goals[0].id != goals[1].id);
    }
};

TAVRIN_TEST(GoalsTest)
#include "GoalsTest.moc"
