#include "Tavrin/Display/AgendaCalendarFile.h"
#include "Tavrin/Display/AgendaSources.h"
#include "common/Locations.h"
#include "tests/support/AddressSpaceLimit.h"
#include "tests/support/Calendars.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <limits>
#include <thread>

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

// This thread's processor time: a walk's budget is counted in it, so a busy machine, which
// stretches the wall time, does not change what the walk may spend.
std::chrono::milliseconds agendaThreadTime()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::seconds(now.tv_sec)
                                                                 + std::chrono::nanoseconds(now.tv_nsec));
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

// "PROPERTY:<time>\r\n" for each of `count` moments, the i-th at `at(i)`.
QByteArray dateLines(const char* property, int count, const std::function<QDateTime(int)>& at)
{
    QByteArray lines;
    for (int i = 0; i < count; ++i)
        lines += property + (':' + at(i).toUTC().toString(u"yyyyMMdd'T'HHmmss'Z'"_qs).toLatin1()) + "\r\n";
    return lines;
}

// A series "Dense" with `lines` (its rule, extra and exception dates) beside the 09:30 standup.
QByteArray denseBesideStandup(const QByteArray& start, const QByteArray& lines)
{
    return calendarOf("BEGIN:VEVENT\r\nUID:dense\r\nDTSTART:" + start + "\r\n" + lines
                      + "SUMMARY:Dense\r\nEND:VEVENT\r\n" + singleEvent);
}

// The default budgets' counts, with clocks that a busy machine does not reach: the count decides.
AgendaCalendarFile::Budgets countedBudgets()
{
    AgendaCalendarFile::Budgets budgets;
    budgets.reading.time = budgets.file.time = budgets.event.time = budgets.zone.time = std::chrono::minutes(2);
    return budgets;
}

// "first,…,last", as a rule's lists name numbers.
QByteArray numberList(int first, int last)
{
    QByteArray list = QByteArray::number(first);
    for (int number = first + 1; number <= last; ++number)
        list += ',' + QByteArray::number(number);
    return list;
}

qsizetype titled(const std::vector<AgendaItem>& items, const QString& title)
{
    return std::count_if(items.begin(), items.end(), [&](const AgendaItem& item) { return item.title == title; });
}

QStringList fileDescribed(const std::vector<AgendaItem>& items)
{
    QStringList out;
    for (const AgendaItem& item : items)
        out << item.start.toUTC().toString(u"HH:mm"_qs) + u' ' + item.title;
    return out;
}

// The left-out counts the notes name ("…; 9 are left out.").
int leftOutIn(const QStringList& notes)
{
    int leftOut = 0;
    for (const QString& note : notes)
        leftOut += QRegularExpression(u"; (\\d+) (is|are) left out"_qs).match(note).captured(1).toInt();
    return leftOut;
}

// An hourly series of two, beginning so long before the window that the walk from its start
// steps `steps` hours to reach the window's end (the walk reaches a day past it).
QByteArray longAgoSeries(const QByteArray& uid, int steps)
{
    const QDateTime start = fileNow.addSecs(43200).addDays(1).addSecs(-3600 * qint64(steps - 1));
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTART:" + start.toString(u"yyyyMMdd'T'HHmmss'Z'"_qs).toLatin1()
        + "\r\nRRULE:FREQ=HOURLY;COUNT=2\r\nSUMMARY:" + uid + "\r\nEND:VEVENT\r\n";
}

// `piece` again and again, up to `size` bytes.
QByteArray repeatedTo(const QByteArray& piece, qsizetype size)
{
    return piece.repeated(int(size / piece.size()));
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
        // Each period steps through each minute or second its lists name.
        QTest::newRow("every minute of five 30ths of February, from 2000")
            << u"never-daily-february-30-every-minute-counted"_qs << true;
        QTest::newRow("every second of five hours on the 30th of February, from 2020")
            << u"never-hourly-february-30-every-second-counted"_qs << true;
        // A day steps through each second of each hour: 40 days of them, not 40 of 3,600.
        QTest::newRow("every second of each hour of five 30ths of February, from a month before")
            << u"never-daily-february-30-every-second-of-each-hour-counted"_qs << true;
    }
    void aRuleThatNeverMatchesEndsWithinTheBudget()
    {
        QFETCH(QString, seed);
        QFETCH(bool, leftOut);
        const AgendaCalendarFile::Budgets budgets;
        const QByteArray ics = test::readFile(test::fixturePath(u"fuzz/agenda-calendars/"_qs + seed + u".ics"_qs));
        const std::chrono::milliseconds before = agendaThreadTime();
        const AgendaReading reading = fileReading(ics, budgets);
        const std::chrono::milliseconds spent = agendaThreadTime() - before;
        QVERIFY2(spent < budgets.file.time + std::chrono::seconds(1), qPrintable(QString::number(spent.count())));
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

    // Every date of a series is read in the zone its TZID names (15:00 at +05:00 is 10:00 UTC):
    // an extra date, one given as a period, an exception date and the instance a moved one
    // replaces.
    void aSeriesDateIsReadInItsZone_data()
    {
        QTest::addColumn<QByteArray>("events");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("an extra date") << QByteArray("DTSTART:20260309T120000Z\r\nRDATE;TZID=Plus5:20260310T150000\r\n")
                                       << QStringList{u"10:00 Round"_qs};
        QTest::newRow("an extra period") << QByteArray(
            "DTSTART:20260309T120000Z\r\nRDATE;TZID=Plus5;VALUE=PERIOD:20260310T150000/PT1H\r\n")
                                         << QStringList{u"10:00 Round"_qs};
        QTest::newRow("an exception date") << QByteArray(
            "DTSTART:20260310T100000Z\r\nRRULE:FREQ=HOURLY;COUNT=3\r\nEXDATE;TZID=Plus5:20260310T150000\r\n")
                                           << QStringList{u"11:00 Round"_qs, u"12:00 Round"_qs};
        QTest::newRow("a replaced instance")
            << QByteArray("DTSTART:20260310T100000Z\r\nRRULE:FREQ=HOURLY;COUNT=3\r\nSUMMARY:Round\r\nEND:VEVENT\r\n"
                          "BEGIN:VEVENT\r\n"
                          "UID:round\r\nRECURRENCE-ID;TZID=Plus5:20260310T150000\r\nDTSTART:20260310T180000Z\r\n")
            << QStringList{u"11:00 Round"_qs, u"12:00 Round"_qs, u"18:00 Round"_qs};
    }
    void aSeriesDateIsReadInItsZone()
    {
        QFETCH(QByteArray, events);
        QFETCH(QStringList, shown);
        const QByteArray zone = "BEGIN:VTIMEZONE\r\nTZID:Plus5\r\nBEGIN:STANDARD\r\nTZOFFSETFROM:+0500\r\n"
                                "TZOFFSETTO:+0500\r\nDTSTART:19700101T000000\r\nRRULE:FREQ=YEARLY\r\nEND:STANDARD\r\n"
                                "END:VTIMEZONE\r\n";
        const AgendaReading reading = fileReading(
            calendarOf(zone + "BEGIN:VEVENT\r\nUID:round\r\n" + events + "SUMMARY:Round\r\nEND:VEVENT\r\n"));
        QCOMPARE(fileDescribed(reading.appointments), shown);
        QCOMPARE(reading.notes, QStringList());
    }

    // libical expands a zone up to five years past any time read in it, and a zone is walked
    // only a few years past the window. A zone that changes every minute from the first year
    // after those, and a time a few years before it, would have libical expand a year of minutes
    // or more: a time after the window is never read, whichever property names it.
    void aTimeAfterTheWindowLeavesTheZonesLaterYearsUnread_data()
    {
        QTest::addColumn<QByteArray>("event");
        QTest::addColumn<QStringList>("shown");
        const int walkedTo = std::max(fileNow.date().year(), QDate::currentDate().year()) + 10;
        const QByteArray later = QByteArray::number(walkedTo - 2) + "0310T150000";
        QTest::newRow("its start") << "DTSTART;TZID=Dense/Later:" + later + "\r\n" << QStringList{u"09:30 Standup"_qs};
        QTest::newRow("the instance it replaces")
            << "DTSTART:20260310T120000Z\r\nRECURRENCE-ID;TZID=Dense/Later:" + later + "\r\n"
            << QStringList{u"12:00 Later"_qs, u"09:30 Standup"_qs};
        QTest::newRow("an extra date") << "DTSTART:20260310T120000Z\r\nRDATE;TZID=Dense/Later:" + later + "\r\n"
                                       << QStringList{u"12:00 Later"_qs, u"09:30 Standup"_qs};
        QTest::newRow("an exception date")
            << "DTSTART:20260310T120000Z\r\nRRULE:FREQ=DAILY;COUNT=3\r\nEXDATE;TZID=Dense/Later:" + later + "\r\n"
            << QStringList{u"12:00 Later"_qs, u"09:30 Standup"_qs};
    }
    void aTimeAfterTheWindowLeavesTheZonesLaterYearsUnread()
    {
        QFETCH(QByteArray, event);
        QFETCH(QStringList, shown);
        const int walkedTo = std::max(fileNow.date().year(), QDate::currentDate().year()) + 10;
        const QByteArray zone = "BEGIN:VTIMEZONE\r\nTZID:Dense/Later\r\nBEGIN:STANDARD\r\nTZOFFSETFROM:+0100\r\n"
                                "TZOFFSETTO:+0100\r\nDTSTART:"
            + QByteArray::number(walkedTo + 1) + "0101T000000\r\nRRULE:FREQ=YEARLY;BYMONTH=" + numberList(1, 12)
            + ";BYMONTHDAY=" + numberList(1, 31) + ";BYHOUR=" + numberList(0, 23) + ";BYMINUTE=" + numberList(0, 59)
            + "\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
        const std::chrono::milliseconds before = agendaThreadTime();
        const AgendaReading reading = fileReading(calendarOf(zone + "BEGIN:VEVENT\r\nUID:later\r\n" + event
                                                             + "SUMMARY:Later\r\nEND:VEVENT\r\n" + singleEvent));
        const std::chrono::milliseconds spent = agendaThreadTime() - before;
        // Reading it costs what any small file costs; expanding the zone cost tens of seconds.
        QVERIFY2(spent < std::chrono::seconds(1), qPrintable(QString::number(spent.count())));
        QCOMPARE(fileDescribed(reading.appointments), shown);
        QCOMPARE(reading.notes, QStringList());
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

    // A reading waits on the calendar service between its calendars, and a busy machine holds
    // it off the processor: neither is walking, and neither leaves the next calendar's series out.
    void timeNotSpentWalkingCostsTheReadingNothing()
    {
        AgendaCalendarFile::Budgets budgets;
        budgets.reading.time = std::chrono::milliseconds(100);
        RecurrenceBudget whole(budgets.reading);
        // What the service's answer took, as the reading sees it: time passing on the wall.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const AgendaReading reading = AgendaCalendarFile::appointments(calendarOf(dailySeries("Daily") + singleEvent),
                                                                       fileNow, fileNow.addSecs(43200), fileMe,
                                                                       fileZone, budgets, &whole);
        QCOMPARE(fileDescribed(reading.appointments), (QStringList{u"16:00 Daily"_qs, u"09:30 Standup"_qs}));
        QCOMPARE(reading.notes, QStringList());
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

    // Tens of thousands of extra and exception dates, or a rule of 150,000 instances with 20,000
    // exception dates, are read within the file's budget: each start is looked up among the
    // exceptions, not walked past each of them. The series and the event beside it are shown.
    void manyDatesAreReadWithinTheFilesBudget_data()
    {
        QTest::addColumn<QByteArray>("ics");
        QTest::addColumn<int>("shown");
        const auto secondsFromNow = [](int step, int offset) {
            return [step, offset](int i) { return fileNow.addSecs(qint64(step) * i + offset); };
        };
        // Extra dates every 2 s from 09:00; the exceptions take every other one, and as many fall between.
        QTest::newRow("20,000 extra and 20,000 exception dates") << denseBesideStandup(
            "20260301T000000Z",
            dateLines("RDATE", 20000, secondsFromNow(2, 0)) + dateLines("EXDATE", 10000, secondsFromNow(4, 0))
                + dateLines("EXDATE", 10000, secondsFromNow(4, 1)))
                                                                 << 10000;
        // Extra dates every second from 09:00, past the window's end at 21:00; the exceptions
        // take the even seconds and as many long before.
        QTest::newRow("50,000 extra and 50,000 exception dates") << denseBesideStandup(
            "20260301T000000Z",
            dateLines("RDATE", 50000, secondsFromNow(1, 0)) + dateLines("EXDATE", 25000, secondsFromNow(2, 0))
                + dateLines("EXDATE", 25000, secondsFromNow(-1, -100000)))
                                                                 << 43200 / 2;
        // Seconds 0-39 of every minute from a day before; the exceptions take the first 20,000 of
        // them from 10:00. The window holds 12 hours of 2,400 and the one at 21:00.
        QByteArray seconds = "0";
        for (int second = 1; second < 40; ++second)
            seconds += ',' + QByteArray::number(second);
        QByteArray minutes = "0";
        for (int minute = 1; minute < 60; ++minute)
            minutes += ',' + QByteArray::number(minute);
        const auto fromTen = [](int i) { return fileNow.addSecs(3600 + (i / 40) * 60 + i % 40); };
        QTest::newRow("a rule of 150,000 instances and 20,000 exception dates")
            << denseBesideStandup("20260309T090000Z",
                                  "RRULE:FREQ=HOURLY;COUNT=150000;BYMINUTE=" + minutes + ";BYSECOND=" + seconds + "\r\n"
                                      + dateLines("EXDATE", 20000, fromTen))
            << 12 * 2400 + 1 - 20000;
    }
    void manyDatesAreReadWithinTheFilesBudget()
    {
        QFETCH(QByteArray, ics);
        QFETCH(int, shown);
        const std::chrono::milliseconds before = agendaThreadTime();
        const AgendaReading reading = fileReading(ics, countedBudgets());
        const std::chrono::milliseconds spent = agendaThreadTime() - before;
        QVERIFY2(spent < AgendaCalendarFile::Budgets().file.time + std::chrono::seconds(1),
                 qPrintable(QString::number(spent.count())));
        QCOMPARE(reading.notes, QStringList());
        QCOMPARE(titled(reading.appointments, u"Dense"_qs), qsizetype(shown));
        QCOMPARE(titled(reading.appointments, u"Standup"_qs), qsizetype(1));
    }

    // Each extra and each exception date is a step of the event's budget, as each instance of a rule is.
    void everyDateIsAStepOfTheBudget_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("leftOut");
        QTest::newRow("extra dates within") << QByteArray("RDATE") << 900 << false;
        QTest::newRow("extra dates past it") << QByteArray("RDATE") << 1100 << true;
        QTest::newRow("exception dates within") << QByteArray("EXDATE") << 900 << false;
        QTest::newRow("exception dates past it") << QByteArray("EXDATE") << 1100 << true;
    }
    void everyDateIsAStepOfTheBudget()
    {
        QFETCH(QByteArray, property);
        QFETCH(int, count);
        QFETCH(bool, leftOut);
        AgendaCalendarFile::Budgets budgets = countedBudgets();
        budgets.event.instances = 1000;
        // One date an hour, from a month before: none in the window.
        const QByteArray lines = dateLines(property.constData(), count,
                                           [](int i) { return fileNow.addDays(-40).addSecs(3600 * i); });
        const AgendaReading reading = fileReading(denseBesideStandup("20260310T100000Z", lines), budgets);
        QCOMPARE(fileDescribed(reading.appointments),
                 leftOut ? QStringList{u"09:30 Standup"_qs} : (QStringList{u"10:00 Dense"_qs, u"09:30 Standup"_qs}));
        QCOMPARE(reading.notes,
                 leftOut ? QStringList{u"\u201CDense\u201D repeats too often to read; it is left out."_qs}
                         : QStringList());
    }

    // One budget holds for all the calendars of a reading, not only for each: a dozen files at
    // their budget read no more series together than the reading's budget pays for, and the
    // events that need no walk are read in each.
    void theReadingsBudgetHoldsForAllItsCalendars()
    {
        AgendaCalendarFile::Budgets budgets = countedBudgets();
        budgets.file.instances = 20'000;
        budgets.reading.instances = 40'000;
        // Each series counts its days from 2016-03-10: at least 3,652 steps to reach the window.
        constexpr int stepsEach = 3652;
        constexpr int files = 12;
        constexpr int seriesEach = 8;
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QStringList paths;
        std::vector<QByteArray> texts;
        for (int file = 0; file < files; ++file) {
            QByteArray events;
            for (int series = 0; series < seriesEach; ++series)
                events += "BEGIN:VEVENT\r\nUID:s" + QByteArray::number(series)
                    + "\r\nDTSTART:20160310T100000Z\r\nRRULE:FREQ=DAILY;COUNT=5000\r\nSUMMARY:Series\r\nEND:VEVENT\r\n";
            texts.push_back(calendarOf(events + singleEvent));
            paths << folder.filePath(u"%1.ics"_qs.arg(file));
            test::writeFile(paths.back(), texts.back());
        }
        RecurrenceBudget whole(budgets.reading);
        qsizetype series = 0;
        for (const QByteArray& text : texts) {
            const AgendaReading reading = AgendaCalendarFile::appointments(text, fileNow, fileNow.addSecs(43200),
                                                                           fileMe, fileZone, budgets, &whole);
            series += titled(reading.appointments, u"Series"_qs);
            QCOMPARE(titled(reading.appointments, u"Standup"_qs), qsizetype(1));
        }
        QVERIFY2(series >= 1 && series <= budgets.reading.instances / stepsEach, qPrintable(QString::number(series)));
        // The sources read the files as one reading: what the budget did not pay for is left out and said.
        int leftOut = 0;
        for (const QString& note : AgendaSources::upcomingIn(paths, fileNow, fileMe, fileZone, budgets).notes)
            leftOut += QRegularExpression(u"; (\\d+) (is|are) left out"_qs).match(note).captured(1).toInt();
        QVERIFY2(leftOut >= files * seriesEach - budgets.reading.instances / stepsEach,
                 qPrintable(QString::number(leftOut)));
    }

    // The reading's own budget, as it is by default: two files at their budget leave the third
    // too little to walk all its series, and what it did not pay for is left out and said.
    void theReadingsDefaultBudgetHoldsForAllItsCalendars()
    {
        const AgendaCalendarFile::Budgets budgets;
        // Ten series of 190,000 steps: each within its event's budget, each file within its own.
        constexpr int steps = 190'000;
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QStringList paths;
        for (const char* name : {"a.ics", "b.ics", "c.ics"}) {
            QByteArray events;
            for (int series = 0; series < 10; ++series)
                events += longAgoSeries("s" + QByteArray::number(series), steps);
            paths << folder.filePath(QString::fromLatin1(name));
            test::writeFile(paths.back(), calendarOf(events + singleEvent));
        }
        const AgendaReading reading = AgendaSources::upcomingIn(paths, fileNow, fileMe, fileZone, budgets);
        QCOMPARE(fileDescribed(reading.appointments), QStringList(3, u"09:30 Standup"_qs));
        // 4,000,000 steps pay for 21 of the 30 series.
        QCOMPARE(reading.notes,
                 QStringList{u"c.ics: Too many repeating appointments to read them all; 9 are left out."_qs});
    }

    // Series whose days never come make libical step without handing an instance back, each
    // within its event's budget: together they are cut off by the reading's, which the file's
    // budget leaves to decide here, and those left out are said.
    void neverMatchingSeriesAreCutOffByTheReadingsBudget()
    {
        AgendaCalendarFile::Budgets budgets = countedBudgets();
        budgets.file.instances = std::numeric_limits<std::int64_t>::max();
        // Each second of 3,166 hours on the 30th of February: 189,960 steps, within 200,000.
        const QDateTime start = fileNow.addSecs(43200).addDays(1).addSecs(-3600 * 3165);
        QByteArray events;
        for (int series = 0; series < 200; ++series)
            events += "BEGIN:VEVENT\r\nUID:never" + QByteArray::number(series)
                + "\r\nDTSTART:" + start.toString(u"yyyyMMdd'T'HHmmss'Z'"_qs).toLatin1()
                + "\r\nRRULE:FREQ=HOURLY;BYMONTH=2;BYMONTHDAY=30;BYSECOND=" + numberList(0, 59)
                + ";COUNT=5\r\nSUMMARY:Never\r\nEND:VEVENT\r\n";
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(u"never.ics"_qs);
        test::writeFile(path, calendarOf(events + singleEvent));
        const AgendaReading reading = AgendaSources::upcomingIn({path}, fileNow, fileMe, fileZone, budgets);
        QCOMPARE(fileDescribed(reading.appointments), QStringList{u"09:30 Standup"_qs});
        QCOMPARE(reading.notes.size(), 1);
        QVERIFY2(reading.notes.front().startsWith(u"never.ics: Too many repeating appointments"_qs),
                 qPrintable(reading.notes.front()));
        const int leftOut = leftOutIn(reading.notes);
        QVERIFY2(leftOut >= 200 - budgets.reading.instances / 189'960 && leftOut < 200,
                 qPrintable(QString::number(leftOut)));
    }

    // What a calendar costs libical to hold is paid before libical holds it: each of these
    // shapes, near the file cap, would take libical past a gigabyte. With the process held to a
    // few hundred MB more than it has, the calendar is too large and said to be, what it began
    // with that nothing after it can change is read, and a calendar beside it is read whole.
    void aCalendarPastItsBudgetIsTooLarge_data()
    {
        QTest::addColumn<QByteArray>("costly");
        const QByteArray yesterday = "DTSTART:20260309T080000Z\r\n";
        QTest::newRow("30 MiB of one-line X- properties")
            << repeatedTo("BEGIN:VEVENT\r\n" + yesterday + QByteArray("X-A:b\r\n").repeated(40) + "END:VEVENT\r\n",
                          qsizetype(30) << 20);
        QTest::newRow("30 MiB of one event's X- properties")
            << "BEGIN:VEVENT\r\n" + yesterday + repeatedTo("X-A:b\r\n", qsizetype(30) << 20) + "END:VEVENT\r\n";
        QTest::newRow("attendees of many parameters")
            << repeatedTo("BEGIN:VEVENT\r\n" + yesterday + "ATTENDEE" + QByteArray(";X-A=b").repeated(60)
                              + ":mailto:a@example.org\r\nEND:VEVENT\r\n",
                          qsizetype(30) << 20);
        QTest::newRow("one attendee of a million parameters") << "BEGIN:VEVENT\r\n" + yesterday + "ATTENDEE"
                + repeatedTo(";X-A=b", qsizetype(8) << 20) + ":mailto:a@example.org\r\nEND:VEVENT\r\n";
        QTest::newRow("60 MiB of empty events") << repeatedTo("BEGIN:VEVENT\r\nEND:VEVENT\r\n", qsizetype(60) << 20);
        QTest::newRow("a time zone of 800,000 parts") << "BEGIN:VTIMEZONE\r\nTZID:Big\r\n"
                + QByteArray("BEGIN:STANDARD\r\nEND:STANDARD\r\n").repeated(400'000) + "END:VTIMEZONE\r\n";
    }
    void aCalendarPastItsBudgetIsTooLarge()
    {
        QFETCH(QByteArray, costly);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // The standup comes before what costs; a series before it could be moved by what
        // follows, and so could a time in a zone the calendar defines later.
        const QByteArray series = "BEGIN:VEVENT\r\nUID:early\r\nDTSTART:20260309T094500Z\r\nRRULE:FREQ=DAILY\r\n"
                                  "SUMMARY:Early series\r\nEND:VEVENT\r\n";
        const QByteArray zoned = "BEGIN:VEVENT\r\nUID:zoned\r\nDTSTART;TZID=Later:20260310T100000\r\n"
                                 "SUMMARY:Zoned later\r\nEND:VEVENT\r\n";
        const QString big = folder.filePath(u"big.ics"_qs);
        test::writeFile(big, calendarOf(singleEvent + series + zoned + costly));
        const QString good = folder.filePath(u"good.ics"_qs);
        test::writeFile(good,
                        calendarOf("BEGIN:VEVENT\r\nUID:r\r\nDTSTART:20260310T100000Z\r\nSUMMARY:Review\r\n"
                                   "END:VEVENT\r\nBEGIN:VEVENT\r\nUID:l\r\nDTSTART:20260309T110000Z\r\n"
                                   "RRULE:FREQ=DAILY\r\nSUMMARY:Lunch\r\nEND:VEVENT\r\n"));
        costly.clear();
        costly.squeeze();
        AgendaReading reading;
        {
            const test::AddressSpaceLimit limit(rlim_t(320) << 20);
            QVERIFY(limit.holds());
            reading = AgendaSources::upcomingIn({big, good}, fileNow, fileMe, fileZone);
        }
        QCOMPARE(fileDescribed(reading.appointments),
                 (QStringList{u"09:30 Standup"_qs, u"10:00 Review"_qs, u"11:00 Lunch"_qs}));
        QCOMPARE(reading.notes,
                 QStringList{u"big.ics: Too large to read; only the events at its beginning that do not "
                             "repeat are read."_qs});
    }

    // The text's cost is paid from the reading's budget: past it, a calendar is not read, and
    // the note says why; within it, the same text is read whole.
    void readingTheTextIsPaidFromTheReadingsBudget_data()
    {
        QTest::addColumn<std::int64_t>("reading"); // parts
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("notes");
        QTest::newRow("nothing left") << std::int64_t(0) << QStringList()
                                      << QStringList{u"The calendars read before it took all a reading may spend; it "
                                                     "is left out."_qs};
        // The calendar's two lines and the standup's five are seven parts, the next event's five more.
        QTest::newRow("enough for the first event")
            << std::int64_t(10) << QStringList{u"09:30 Standup"_qs}
            << QStringList{u"The calendars read before it took all a reading may spend; only the events at its "
                           "beginning that do not repeat are read."_qs};
        QTest::newRow("enough for all") << std::int64_t(10'000) << (QStringList{u"09:30 Standup"_qs, u"10:00 Late"_qs})
                                        << QStringList();
    }
    void readingTheTextIsPaidFromTheReadingsBudget()
    {
        QFETCH(std::int64_t, reading);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, notes);
        AgendaCalendarFile::Budgets budgets = countedBudgets();
        budgets.reading.parts = reading;
        RecurrenceBudget whole(budgets.reading);
        const AgendaReading read = AgendaCalendarFile::appointments(
            calendarOf(singleEvent
                       + "BEGIN:VEVENT\r\nUID:late\r\nDTSTART:20260310T100000Z\r\nSUMMARY:Late\r\n"
                         "END:VEVENT\r\n"),
            fileNow, fileNow.addSecs(43200), fileMe, fileZone, budgets, &whole);
        QCOMPARE(fileDescribed(read.appointments), shown);
        QCOMPARE(read.notes, notes);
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
