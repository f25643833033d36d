#include "Tavrin/Display/AgendaCalendarFile.h"
#include "Tavrin/Display/AgendaSources.h"
#include "common/Locations.h"
#include "tests/support/Calendars.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

const LocalCalendar fileZone = test::calendarIn("Europe/Berlin");
const QDateTime fileNow = QDateTime(QDate(2026, 3, 10), QTime(9, 0), Qt::UTC);
const QStringList fileMe = {u"me@example.org"_qs};

QString fileFixture(const char* name)
{
    return test::fixturePath(u"agenda/"_qs + QString::fromLatin1(name));
}

std::vector<AgendaItem> fileAppointments(const char* name, const QStringList& own = fileMe)
{
    return AgendaCalendarFile::appointments(test::readFile(fileFixture(name)), fileNow, fileNow.addSecs(43200), own,
                                            fileZone);
}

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
        const std::vector<AgendaItem> items = AgendaCalendarFile::appointments(ics, fileNow, fileNow.addSecs(43200),
                                                                               fileMe, fileZone);
        QCOMPARE(fileDescribed(items),
                 (QStringList{u"15:00 Weekly planning (moved)"_qs, u"20:00 Evening round"_qs, u"11:00 Lunch"_qs}));
    }

    void theSourcesTogetherGiveTheThreeEarliest()
    {
        const std::vector<AgendaItem> shown = AgendaSources::upcomingIn(
            {fileFixture("recurring.ics"), fileFixture("day.ics")}, fileNow, fileMe, fileZone);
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
        const std::vector<AgendaItem> items = AgendaCalendarFile::appointments(ics, fileNow, fileNow.addSecs(43200),
                                                                               fileMe, fileZone);
        for (const AgendaItem& item : items)
            QVERIFY(item.start >= fileNow && item.start <= fileNow.addSecs(43200));
    }

    void withoutAccessNothingIsRead()
    {
        const QString folder = locations::supportDir() + u"/calendars"_qs;
        test::writeFile(folder + u"/day.ics"_qs, test::readFile(fileFixture("day.ics")));
        QVERIFY(AgendaSources::upcoming(fileNow, fileMe, fileZone).empty());
        QVERIFY(AgendaSources::grantAccess());
        QCOMPARE(AgendaSources::upcoming(fileNow, fileMe, fileZone).size(), std::size_t(3));
    }
};

TAVRIN_TEST(AgendaCalendarFileTest)
#include "AgendaCalendarFileTest.moc"
