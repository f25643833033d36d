#include "Tavrin/Display/EvolutionCalendars.h"
#include "Tavrin/Display/AgendaSources.h"
#include "common/Locations.h"
#include "tests/support/Calendars.h"
#include "tests/support/EvolutionService.h"
#include "tests/support/HelperServer.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QElapsedTimer>
#include <QtTest>

#include <algorithm>

using namespace tavrin;

namespace {

// 10:00 on the user's Berlin wall clock; the events lie in London, Berlin, UTC and a zone the
// calendar defines itself ("Eastern Office", four hours behind UTC since the second Sunday of March).
const LocalCalendar serviceZone = test::calendarIn("Europe/Berlin");
const QDateTime serviceNow = QDateTime(QDate(2026, 3, 10), QTime(9, 0), Qt::UTC);
const QStringList serviceMe = {u"me@example.org"_qs};

QByteArray serviceFixture(const char* name)
{
    return test::readFile(test::fixturePath(u"agenda/service/"_qs + QString::fromLatin1(name)));
}

// "HH:mm title" in UTC, earliest first: a reading gives its calendars in the registry's order.
QStringList described(std::vector<AgendaItem> items)
{
    std::stable_sort(items.begin(), items.end(),
                     [](const AgendaItem& a, const AgendaItem& b) { return a.start < b.start; });
    QStringList out;
    for (const AgendaItem& item : items)
        out << item.start.toUTC().toString(u"HH:mm"_qs) + u' ' + item.title;
    return out;
}

std::optional<EvolutionCalendars::Reading> readDay(std::chrono::milliseconds wait = EvolutionCalendars::usualWait)
{
    return EvolutionCalendars::read(serviceNow, serviceNow.addSecs(43200), serviceMe, serviceZone, wait);
}

// The calendars of `uidsAndNames` ("uid=Name") the reading neither read nor names as left out,
// with why: every calendar the service keeps comes back one way or the other, however long the
// machine makes the service take.
QStringList vanished(const EvolutionCalendars::Reading& reading, const QStringList& uidsAndNames)
{
    QStringList gone;
    for (const QString& calendar : uidsAndNames) {
        const QString uid = calendar.section(u'=', 0, 0);
        const QString name = calendar.section(u'=', 1);
        const bool named = std::any_of(reading.notes.begin(), reading.notes.end(), [&name](const QString& note) {
            return note.startsWith(name + u": "_qs) && note.endsWith(u"; it is left out."_qs);
        });
        if (!reading.calendars.contains(uid) && !named)
            gone << name;
    }
    return gone;
}

// The reading's notes on calendars it did not read (those it read have their own).
QStringList notesOnCalendarsNotRead(const EvolutionCalendars::Reading& reading, const QStringList& uidsAndNames)
{
    QStringList notes;
    for (const QString& calendar : uidsAndNames)
        if (!reading.calendars.contains(calendar.section(u'=', 0, 0)))
            for (const QString& note : reading.notes)
                if (note.startsWith(calendar.section(u'=', 1) + u": "_qs))
                    notes << note;
    return notes;
}

} // namespace

// The agenda read from Evolution's data server, the real one on the test's own session bus.
class EvolutionCalendarsTest : public QObject {
    Q_OBJECT
    test::EvolutionService m_service;

private Q_SLOTS:
    void initTestCase()
    {
        m_service.addLocalCalendar(u"work"_qs, u"Work"_qs, serviceFixture("work.ics"));
        m_service.addLocalCalendar(u"team"_qs, u"Team"_qs, serviceFixture("team.ics"));
        m_service.addLocalCalendar(u"old"_qs, u"Old"_qs, serviceFixture("old.ics"), false);
        m_service.addCalendarOnFile(u"shared"_qs, u"Shared"_qs, test::homeDir() + u"/Documents/shared.ics"_qs,
                                    serviceFixture("shared.ics"));
        const QString error = m_service.start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void theEnabledCalendarsAreRead()
    {
        const std::optional<EvolutionCalendars::Reading> reading = readDay();
        QVERIFY(reading);
        QVERIFY(reading->calendars.contains(u"work"_qs));
        QVERIFY(reading->calendars.contains(u"team"_qs));
        QVERIFY(reading->calendars.contains(u"shared"_qs));
        QVERIFY(!reading->calendars.contains(u"old"_qs));
        // Each zone as its calendar defines it; the all-day holiday, the declined budget talk,
        // tomorrow's meeting, today's weekly planning (moved to Friday), an event with a broken
        // time and the turned-off calendar's event stay out; the daily series shows today; the
        // calendar on a file of its own counts as well.
        QCOMPARE(described(reading->appointments),
                 (QStringList{u"09:30 Standup"_qs, u"11:00 Team lunch"_qs, u"12:00 Call with New York"_qs,
                              u"15:00 Daily review"_qs, u"17:00 Client visit"_qs}));
    }

    void theAgendaReadsEachLocalCalendarOnce()
    {
        // The service's local calendars are also files in Evolution's folder; beside them, a file
        // in Tavrin's own calendars folder.
        QVERIFY(AgendaSources::files().contains(m_service.calendarFile(u"work"_qs)));
        test::writeFile(locations::supportDir() + u"/calendars/dentist.ics"_qs, serviceFixture("dentist.ics"));
        QVERIFY(AgendaSources::grantAccess());
        QCOMPARE(described(AgendaSources::upcoming(serviceNow, serviceMe, serviceZone).appointments),
                 (QStringList{u"09:30 Standup"_qs, u"10:00 Dentist"_qs, u"11:00 Team lunch"_qs}));
    }

    // The service's text is paid for as a file's is, part by part, from the reading's budget:
    // with nothing left of it, no calendar is read and each says why.
    void theServicesTextIsPaidFromTheReadingsBudget()
    {
        RecurrenceBudget spent({4'000'000, std::chrono::minutes(2), 0});
        const std::optional<EvolutionCalendars::Reading> reading = EvolutionCalendars::read(
            serviceNow, serviceNow.addSecs(43200), serviceMe, serviceZone, std::chrono::seconds(90), &spent);
        QVERIFY(reading);
        QVERIFY(reading->calendars.contains(u"work"_qs));
        QVERIFY(reading->appointments.empty());
        // Every calendar read says so, whichever others the service keeps besides the test's; one
        // the service did not answer for in time is named as left out.
        const QStringList ours{u"work=Work"_qs, u"team=Team"_qs, u"shared=Shared"_qs};
        QVERIFY2(vanished(*reading, ours).isEmpty(), qPrintable(vanished(*reading, ours).join(u", "_qs)));
        const QString why = u": The calendars read before it took all a reading may spend; it is left out."_qs;
        const QStringList notRead = notesOnCalendarsNotRead(*reading, ours);
        QCOMPARE(reading->notes.size(), reading->calendars.size() + notRead.size());
        for (const QString& note : reading->notes)
            QVERIFY2(note.endsWith(why) || notRead.contains(note), qPrintable(note));
        for (const char* name : {"Work", "Team", "Shared"})
            QVERIFY(reading->notes.contains(QString::fromLatin1(name) + why));
    }

    // What the service hands back goes through the same budget as a file: an event counted by
    // the hour since 2000 is left out and named after its calendar, the other calendars are read.
    void aServiceEventPastItsBudgetIsNamedAfterItsCalendar()
    {
        QVERIFY2(m_service.stop().isEmpty(), "the service did not end");
        m_service.addLocalCalendar(u"hourly"_qs, u"Hourly"_qs, serviceFixture("hourly.ics"));
        const QString error = m_service.start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The budget is what is tested here, not the wait (the test below holds that): the event
        // walks 228,000 hours to reach today, past its budget, but has one instance a year (on
        // the 10th of March at 09:30), so the service, which spends on each instance, answers
        // at once; one counted hourly took it a second here and past the wait on a busy
        // two-core machine.
        // Each reading names every calendar it does not read, with why; the first after a start,
        // which opens every calendar, may meet a service the machine keeps from answering in time:
        // the next one then reads it.
        const QStringList ours{u"work=Work"_qs, u"team=Team"_qs, u"shared=Shared"_qs, u"hourly=Hourly"_qs};
        std::optional<EvolutionCalendars::Reading> reading;
        for (int round = 0; round < 3 && !(reading && reading->calendars.contains(u"hourly"_qs)); ++round) {
            reading = readDay(std::chrono::seconds(60));
            QVERIFY(reading);
            QVERIFY2(vanished(*reading, ours).isEmpty(), qPrintable(vanished(*reading, ours).join(u", "_qs)));
        }
        QVERIFY2(reading->calendars.contains(u"hourly"_qs), qPrintable(reading->notes.join(u'\n')));
        QVERIFY(!reading->calendars.contains(u"work"_qs)
                || described(reading->appointments).contains(u"09:30 Standup"_qs));
        QVERIFY(!described(reading->appointments).join(u'|').contains(u"Counted by the hour since 2000"_qs));
        QStringList expected = notesOnCalendarsNotRead(*reading, ours);
        expected << u"Hourly: \u201CCounted by the hour since 2000\u201D repeats too often to read; it is left out."_qs;
        QStringList notes = reading->notes;
        expected.sort();
        notes.sort();
        QCOMPARE(notes, expected);
    }

    void aCalendarThatGivesNoAnswerInTimeIsLeftOut()
    {
        // The service expands an event of every second for each reading, longer than it may take.
        QVERIFY2(m_service.stop().isEmpty(), "the service did not end");
        m_service.addLocalCalendar(u"flood"_qs, u"Flood"_qs, serviceFixture("flood.ics"));
        const QString error = m_service.start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const std::chrono::milliseconds wait(3000);
        QElapsedTimer waited;
        waited.start();
        const std::optional<EvolutionCalendars::Reading> reading = readDay(wait);
        QVERIFY(reading);
        QVERIFY2(waited.elapsed() < (wait + EvolutionCalendars::calendarsWait(wait)).count() + 5000,
                 qPrintable(QString::number(waited.elapsed())));
        // Left out, and named with why; each calendar beside it read, or named as left out too
        // where the machine keeps the service from answering for it within its own wait.
        QVERIFY(!reading->calendars.contains(u"flood"_qs));
        QVERIFY2(reading->notes.contains(u"Flood: No answer in time; it is left out."_qs),
                 qPrintable(reading->notes.join(u'\n')));
        const QStringList ours{u"work=Work"_qs, u"team=Team"_qs, u"shared=Shared"_qs, u"hourly=Hourly"_qs};
        QVERIFY2(vanished(*reading, ours).isEmpty(), qPrintable(vanished(*reading, ours).join(u", "_qs)));
        QVERIFY(!reading->calendars.contains(u"work"_qs)
                || described(reading->appointments).contains(u"09:30 Standup"_qs));
    }

    void withoutTheServiceTheFilesStillCount()
    {
        const QString error = m_service.stop();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(!readDay());
        // Evolution's folder is read directly then, the turned-off calendar's file with it.
        QCOMPARE(described(AgendaSources::upcoming(serviceNow, serviceMe, serviceZone).appointments),
                 (QStringList{u"09:30 Archived"_qs, u"09:30 Standup"_qs, u"10:00 Dentist"_qs}));
    }

    void aServiceThatIsNotThereIsNoSource_data()
    {
        QTest::addColumn<QString>("holder");
        QTest::newRow("no session bus") << QString();
        QTest::newRow("the name is held, no answer comes")
            << u"import dbus, time\n"
               "bus = dbus.SessionBus()\n"
               "bus.request_name('org.gnome.evolution.dataserver.Sources5')\n"
               "print('holding', flush=True)\n"
               "time.sleep(3600)\n"_qs;
    }
    void aServiceThatIsNotThereIsNoSource()
    {
        QFETCH(QString, holder);
        std::optional<test::ScopedVariable> noBus;
        std::unique_ptr<test::HelperServer> silent;
        if (holder.isEmpty())
            noBus.emplace("DBUS_SESSION_BUS_ADDRESS", QByteArray());
        else
            silent = std::make_unique<test::HelperServer>(u"/usr/bin/python3"_qs, QStringList{u"-c"_qs, holder}, 20000);
        QVERIFY(!silent || silent->firstLine() == "holding");
        QElapsedTimer waited;
        waited.start();
        QVERIFY(!readDay(std::chrono::milliseconds(1500)));
        QVERIFY2(waited.elapsed() < 10000, qPrintable(QString::number(waited.elapsed())));
    }
};

TAVRIN_TEST(EvolutionCalendarsTest)
#include "EvolutionCalendarsTest.moc"
