#include "Tavrin/Display/AgendaCalendarFile.h"
#include "Tavrin/Display/AgendaSources.h"
#include "common/Locations.h"
#include "tests/support/Calendars.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QElapsedTimer>
#include <QtTest>

#include <algorithm>
#include <limits>

using namespace tavrin;

namespace {

const LocalCalendar fileZone = test::calendarIn("Europe/Berlin");
const QDateTime fileNow = QDateTime(QDate(2026, 3, 10), QTime(9, 0), Qt::UTC);
const QStringList fileMe = {u"me@example.org"_qs};

QString fileFixture(const char* name)
{
    return test::fixturePath(u"agenda/"_qs + QString::fromLatin1(name));
}

AgendaReading fileReading(const QByteArray& ics,
                          const AgendaCalendarFile::Budgets& budgets = AgendaCalendarFile::Budgets())
{
    return AgendaCalendarFile::appointments(ics, fileNow, fileNow.addSecs(43200), fileMe, fileZone, budgets);
}

std::vector<AgendaItem> fileAppointments(const char* name, const QStringList& own = fileMe)
{
    return AgendaCalendarFile::appointments(test::readFile(fileFixture(name)), fileNow, fileNow.addSecs(43200), own,
                                            fileZone)
        .appointments;
}

QByteArray calendarOf(const QByteArray& components)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n" + components + "END:VCALENDAR\r\n";
}

// A zone five hours ahead of UTC whose one change recurs by `rule`, and an event at 15:00 in it.
QByteArray zoneWithEvent(const QByteArray& rule)
{
    return "BEGIN:VTIMEZONE\r\nTZID:Far East Office\r\nBEGIN:STANDARD\r\nTZOFFSETFROM:+0500\r\n"
           "TZOFFSETTO:+0500\r\nDTSTART:20200101T000000\r\nRRULE:"
        + rule
        + "\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\nBEGIN:VEVENT\r\nUID:far\r\n"
          "DTSTART;TZID=Far East Office:20260310T150000\r\nSUMMARY:Far call\r\nEND:VEVENT\r\n";
}

// A series of `count` days from the start of 2025, walked from its start to today.
QByteArray dailySeries(const QByteArray& uid)
{
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTART:20250101T160000Z\r\nRRULE:FREQ=DAILY;COUNT=500\r\nSUMMARY:" + uid
        + "\r\nEND:VEVENT\r\n";
}

const QByteArray singleEvent = "BEGIN:VEVENT\r\nUID:one\r\nDTSTART:20260310T093000Z\r\nSUMMARY:Standup\r\n"
                               "END:VEVENT\r\n";

QStringList fileDescribed(const std::vector<AgendaItem>& items)
{
    QStringList out;
    for (const AgendaItem& item : items)
        out << item.start.toUTC().toString(u"HH:mm"_qs) + u' ' + item.title;
    return out;
}

} // namespace

// The agenda read from iCalendar files: what is left out, how series are expanded.
class AgendaCalendarFileTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void declinedCancelledAllDayAndUnderWayAreLeftOut()
    {
        // Accepted, unanswered and someone else's refusal stay; an untitled event reads "Appointment".
        QCOMPARE(fileDescribed(fileAppointments("day.ics")),
                 (QStringList{u"09:30 Standup"_qs, u"10:30 Invitation"_qs, u"10:45 Others declined"_qs,
                              u"12:00 Appointment"_qs}));
    }

    void withoutTheUsersAddressNoRefusalCounts()
    {
        QVERIFY(fileDescribed(fileAppointments("day.ics", {})).contains(u"10:00 Declined sync"_qs));
    }

    void seriesAreExpandedWithTheirExceptionsAndMovedInstances()
    {
        // The weekly series' instance today moved from 14:00 to 16:00 Berlin time (15:00 UTC); the
        // daily check is excepted today; the floating lunch is noon on the user's wall clock.
        QCOMPARE(fileDescribed(fileAppointments("recurring.ics")),
                 (QStringList{u"15:00 Weekly planning (moved)"_qs, u"20:00 Evening round"_qs, u"11:00 Lunch"_qs}));
    }

    // A zone whose changes are said to recur every hour would be expanded hour by hour from 1970;
    // it is dropped, and its times read on the user's wall clock, here the same zone.
    void aZoneThatChangesTooOftenIsReadAsTheUsersClock()
    {
        QByteArray ics = test::readFile(fileFixture("recurring.ics"));
        const qsizetype yearly = ics.indexOf("RRULE:FREQ=YEARLY;BYMONTH=10");
        QVERIFY(yearly >= 0);
        ics.replace(yearly, qsizetype(sizeof "RRULE:FREQ=YEARLY") - 1, "RRULE:FREQ=HOURLY");
        const std::vector<AgendaItem> items = fileReading(ics).appointments;
        QCOMPARE(fileDescribed(items),
                 (QStringList{u"15:00 Weekly planning (moved)"_qs, u"20:00 Evening round"_qs, u"11:00 Lunch"_qs}));
    }

    // An event of every second of every hour since 1900 and a zone whose yearly change falls on
    // every minute of the year: each would take hours; each is left out with a note, and the
    // ordinary events beside them are read.
    void whatWouldTakeHoursIsLeftOutWithANote_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("note");
        QTest::newRow("event") << u"runaway-event.ics"_qs << QStringList{u"09:30 Standup"_qs, u"11:00 Review"_qs}
                               << u"runaway-event.ics: \u201CEvery second of every hour\u201D repeats too often to "
                                  "read; it is left out."_qs;
        // The zone's times are read on the user's wall clock: 15:00 in Berlin.
        QTest::newRow("zone") << u"dense-zone.ics"_qs
                              << QStringList{u"14:00 Planning in the dense zone"_qs, u"09:30 Standup"_qs,
                                             u"11:00 Review"_qs}
                              << u"dense-zone.ics: The time zone \u201CDense/Changes\u201D changes too often to "
                                 "read; its times are read on this computer's clock."_qs;
    }
    void whatWouldTakeHoursIsLeftOutWithANote()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, shown);
        QFETCH(QString, note);
        QElapsedTimer took;
        took.start();
        const AgendaReading reading = AgendaSources::upcomingIn({fileFixture(file.toLatin1().constData())}, fileNow,
                                                                fileMe, fileZone);
        QVERIFY2(took.elapsed() < 20000, qPrintable(QString::number(took.elapsed())));
        QStringList expected = shown;
        std::sort(expected.begin(), expected.end());
        QCOMPARE(fileDescribed(reading.appointments), expected);
        QCOMPARE(reading.notes, QStringList{note});
        const AgendaReading direct = fileReading(test::readFile(fileFixture(file.toLatin1().constData())));
        QCOMPARE(fileDescribed(direct.appointments), shown);
    }

    // A rule whose days never come (the 30th of February, the 31st of April) has libical step
    // through every candidate time without handing one back: the walk still ends within the
    // calendar's time, and what would step too far is left out with a note.
    void aRuleThatNeverMatchesEndsWithinTheBudget_data()
    {
        QTest::addColumn<QString>("seed");
        QTest::addColumn<bool>("leftOut");
        QTest::newRow("yearly on the 30th of February") << u"never-yearly-february-30"_qs << false;
        QTest::newRow("monthly on the 31st of the short months") << u"never-monthly-31-in-short-months"_qs << false;
        QTest::newRow("five days on the 30th of February") << u"never-daily-february-30-counted"_qs << false;
        QTest::newRow("hourly on the 30th of February") << u"never-hourly-february-30"_qs << false;
        QTest::newRow("five hours on the 30th of February, from 1900")
            << u"never-hourly-february-30-counted"_qs << true;
        QTest::newRow("every minute of five 30ths of February, from 1900")
            << u"never-daily-every-minute-of-february-30"_qs << true;
    }
    void aRuleThatNeverMatchesEndsWithinTheBudget()
    {
        QFETCH(QString, seed);
        QFETCH(bool, leftOut);
        const AgendaCalendarFile::Budgets budgets;
        QElapsedTimer took;
        took.start();
        const AgendaReading reading = fileReading(
            test::readFile(test::fixturePath(u"fuzz/agenda-calendars/"_qs + seed + u".ics"_qs)), budgets);
        const auto bound = budgets.file.time + std::chrono::seconds(1);
        QVERIFY2(std::chrono::milliseconds(took.elapsed()) < bound, qPrintable(QString::number(took.elapsed())));
        QCOMPARE(fileDescribed(reading.appointments), QStringList{u"09:30 Standup"_qs});
        QCOMPARE(reading.notes,
                 leftOut ? QStringList{u"\u201CNever\u201D repeats too often to read; it is left out."_qs}
                         : QStringList());
    }

    // A zone's changes come once a year. One that changes daily, weekly or monthly is dropped
    // even when walking it would be cheap, and its times read on the user's wall clock (15:00
    // Berlin is 14:00 UTC); a yearly one keeps its offset (15:00 at +05:00 is 10:00 UTC).
    void onlyAZoneThatChangesYearlyIsKept_data()
    {
        QTest::addColumn<QByteArray>("rule");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("dropped");
        QTest::newRow("hourly") << QByteArray("FREQ=HOURLY;COUNT=10") << u"14:00 Far call"_qs << true;
        QTest::newRow("daily") << QByteArray("FREQ=DAILY") << u"14:00 Far call"_qs << true;
        QTest::newRow("weekly") << QByteArray("FREQ=WEEKLY") << u"14:00 Far call"_qs << true;
        QTest::newRow("monthly") << QByteArray("FREQ=MONTHLY") << u"14:00 Far call"_qs << true;
        QTest::newRow("yearly") << QByteArray("FREQ=YEARLY") << u"10:00 Far call"_qs << false;
    }
    void onlyAZoneThatChangesYearlyIsKept()
    {
        QFETCH(QByteArray, rule);
        QFETCH(QString, shown);
        QFETCH(bool, dropped);
        const AgendaReading reading = fileReading(calendarOf(zoneWithEvent(rule) + singleEvent));
        QCOMPARE(fileDescribed(reading.appointments), (QStringList{shown, u"09:30 Standup"_qs}));
        QCOMPARE(reading.notes.size(), dropped ? 1 : 0);
        if (dropped)
            QVERIFY(reading.notes.front().contains(u"\u201CFar East Office\u201D changes too often"_qs));
    }

    // The calendar's budget counts every event's walk: once it is spent, the series after it
    // are left out and counted, while events that need no walk are still read.
    void theCalendarsBudgetLeavesOutTheSeriesAfterIt()
    {
        AgendaCalendarFile::Budgets budgets;
        budgets.file.instances = 1000; // each series walks about 435 days to reach today
        const AgendaReading reading = fileReading(calendarOf(dailySeries("first") + dailySeries("second")
                                                             + dailySeries("third") + dailySeries("fourth")
                                                             + singleEvent),
                                                  budgets);
        QCOMPARE(fileDescribed(reading.appointments),
                 (QStringList{u"16:00 first"_qs, u"16:00 second"_qs, u"09:30 Standup"_qs}));
        QCOMPARE(reading.notes, QStringList{u"Too many repeating appointments to read them all; 2 are left out."_qs});
    }

    // Without a bound on the instances, the event's clock ends the walk all the same.
    void theEventsClockEndsAWalkOfNoCount()
    {
        AgendaCalendarFile::Budgets budgets;
        budgets.file.instances = budgets.event.instances = std::numeric_limits<std::int64_t>::max();
        budgets.file.time = std::chrono::hours(24);
        budgets.event.time = std::chrono::milliseconds(200);
        const AgendaReading reading = fileReading(test::readFile(fileFixture("runaway-event.ics")), budgets);
        QCOMPARE(fileDescribed(reading.appointments), (QStringList{u"09:30 Standup"_qs, u"11:00 Review"_qs}));
        QCOMPARE(reading.notes.size(), 1);
        QVERIFY(reading.notes.front().contains(u"repeats too often"_qs));
    }

    // The walk keeps what the series says: exception rules and extra dates count, and the start
    // that the rule repeats is shown once.
    void aSeriesWalkedByItsRuleKeepsItsExceptionsAndExtraDates()
    {
        const AgendaReading reading = fileReading(calendarOf(
            "BEGIN:VEVENT\r\nUID:hourly\r\nDTSTART:20260310T080000Z\r\nRRULE:FREQ=HOURLY;COUNT=5\r\n"
            "EXRULE:FREQ=HOURLY;INTERVAL=2;COUNT=3\r\nRDATE:20260310T201500Z\r\nSUMMARY:Round\r\nEND:VEVENT\r\n"));
        // 08, 09, 10, 11, 12 less 08, 10, 12 (the window begins at 09:00), and the extra 20:15.
        QCOMPARE(fileDescribed(reading.appointments),
                 (QStringList{u"09:00 Round"_qs, u"11:00 Round"_qs, u"20:15 Round"_qs}));
        QVERIFY(reading.notes.isEmpty());
    }

    void theSourcesTogetherGiveTheThreeEarliest()
    {
        const std::vector<AgendaItem> shown = AgendaSources::upcomingIn(
                                                  {fileFixture("recurring.ics"), fileFixture("day.ics")}, fileNow,
                                                  fileMe, fileZone)
                                                  .appointments;
        QCOMPARE(fileDescribed(shown),
                 (QStringList{u"09:30 Standup"_qs, u"10:30 Invitation"_qs, u"10:45 Others declined"_qs}));
    }

    void damagedInputGivesWhatCanBeRead_data()
    {
        QTest::addColumn<QByteArray>("ics");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not a calendar") << QByteArray("hello\r\n");
        QTest::newRow("cut off") << test::readFile(fileFixture("day.ics")).left(300);
        QTest::newRow("nul bytes") << QByteArray("BEGIN:VCALENDAR\r\n\0\0BEGIN:VEVENT\r\n", 34);
        QTest::newRow("every second") << QByteArray(
            "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:19700101T000000Z\r\n"
            "RRULE:FREQ=SECONDLY\r\nSUMMARY:x\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    }
    void damagedInputGivesWhatCanBeRead()
    {
        QFETCH(QByteArray, ics);
        for (const AgendaItem& item : fileReading(ics).appointments)
            QVERIFY(item.start >= fileNow && item.start <= fileNow.addSecs(43200));
    }

    void withoutAccessNothingIsRead()
    {
        const QString folder = locations::supportDir() + u"/calendars"_qs;
        test::writeFile(folder + u"/day.ics"_qs, test::readFile(fileFixture("day.ics")));
        QVERIFY(AgendaSources::upcoming(fileNow, fileMe, fileZone).appointments.empty());
        QVERIFY(AgendaSources::grantAccess());
        QCOMPARE(AgendaSources::upcoming(fileNow, fileMe, fileZone).appointments.size(), std::size_t(3));
    }
};

TAVRIN_TEST(AgendaCalendarFileTest)
#include "AgendaCalendarFileTest.moc"
