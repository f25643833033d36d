#include "tests/support/AddressSpaceLimit.h"
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/EvolutionService.h"
#include "tests/support/OwnSecretService.h"
#include "tests/support/ProcessMemory.h"
#include "tests/support/SanitizerTime.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/XvfbDisplay.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

namespace {

bool agendaText(const UITopologyNode& node, const QString& part)
{
    return node.metadata.value(u"text"_qs).contains(part) || node.label.value_or(QString()).contains(part);
}

// One appointment, its times in UTC.
QByteArray agendaCalendar(const QDateTime& start, const QString& title)
{
    const auto stamp = [](const QDateTime& moment) {
        return moment.toUTC().toString(u"yyyyMMdd'T'HHmmss'Z'"_qs).toLatin1();
    };
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Tavrin tests//flow//EN\r\nBEGIN:VEVENT\r\n"
           "UID:flow@tests\r\nDTSTAMP:"
        + stamp(start) + "\r\nDTSTART:" + stamp(start) + "\r\nDTEND:" + stamp(start.addSecs(3600))
        + "\r\nSUMMARY:" + title.toUtf8() + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

bool nextUpShowsTheDesktopsCalendar(const UITopologyNode& node)
{
    return node.visible && agendaText(node, u"Next Up: "_qs) && agendaText(node, u"Release planning"_qs);
}

// Opens the display's settings and allows calendar access there.
bool calendarAccessAllowed(RunningApp& app)
{
    if (!app.navigate(u"settings"_qs, {{u"section"_qs, u"TRMNL"_qs}}).success)
        return false;
    const auto allow = app.waitForNode(test::labelled(u"button"_qs, u"Allow Calendar Access"_qs));
    return allow && app.click(*allow);
}

// A HOME of the program's own, its desktop's calendar service on a bus of its own keeping a
// calendar whose next appointment is "Release planning", two hours from now.
struct AgendaHome {
    QTemporaryDir folder;
    test::OwnSecretService secrets{folder.path()};
    test::EvolutionService calendars{folder.path(), secrets.busAddress()};
    QString error = started();

    QString started()
    {
        if (!secrets.error().isEmpty())
            return secrets.error();
        calendars.addCalendarOnFile(
            u"work"_qs, u"Work"_qs, folder.path() + u"/Documents/work.ics"_qs,
            agendaCalendar(QDateTime::currentDateTimeUtc().addSecs(7200), u"Release planning"_qs));
        return calendars.start();
    }

    RunningApp::Options options() const
    {
        RunningApp::Options options;
        options.program = u"Tavrin-rovivotest"_qs;
        options.home = folder.path();
        options.repositories = {u"alpha"_qs};
        options.environment = {{u"DBUS_SESSION_BUS_ADDRESS"_qs, QString::fromUtf8(secrets.busAddress())}};
        return options;
    }
};

QByteArray stamp(const QDateTime& moment)
{
    return moment.toUTC().toString(u"yyyyMMdd'T'HHmmss'Z'"_qs).toLatin1();
}

// A calendar of the given shape, near the file cap: what libical would take gigabytes to hold.
QByteArray costlyCalendar(const QString& shape)
{
    const QByteArray yesterday = "DTSTART:" + stamp(QDateTime::currentDateTimeUtc().addDays(-1)) + "\r\n";
    QByteArray piece;
    qsizetype size = qsizetype(30) << 20;
    if (shape == u"X- properties")
        piece = "BEGIN:VEVENT\r\n" + yesterday + QByteArray("X-A:b\r\n").repeated(40) + "END:VEVENT\r\n";
    else if (shape == u"attendee parameters")
        piece = "BEGIN:VEVENT\r\n" + yesterday + "ATTENDEE" + QByteArray(";X-A=b").repeated(60)
            + ":mailto:a@example.org\r\nEND:VEVENT\r\n";
    else if (shape == u"empty events")
        piece = "BEGIN:VEVENT\r\nEND:VEVENT\r\n", size = qsizetype(60) << 20;
    QByteArray events = piece.repeated(int(size / std::max<qsizetype>(piece.size(), 1)));
    if (shape == u"a time zone of 800,000 parts")
        events = "BEGIN:VTIMEZONE\r\nTZID:Big\r\n" + QByteArray("BEGIN:STANDARD\r\nEND:STANDARD\r\n").repeated(400'000)
            + "END:VTIMEZONE\r\n";
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n" + events + "END:VCALENDAR\r\n";
}

} // namespace

// The display's agenda in the real program, from the desktop's calendar service on the
// program's own session bus.
class AgendaFlowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
    }
    void cleanupTestCase() { m_flow.reset(); }

    // Calendar access allowed in the pane, its preview's Next Up shows the next appointment of a
    // calendar the service keeps on a file of its own (which only the service knows).
    void theDesktopsCalendarIsOnTheAgenda()
    {
        AgendaHome home;
        QVERIFY2(home.error.isEmpty(), qPrintable(home.error));
        QVERIFY2(m_flow->start(home.options()), qPrintable(m_flow->error()));
        RunningApp& app = m_flow->app();

        QVERIFY(calendarAccessAllowed(app));
        QVERIFY(app.waitForNode(nextUpShowsTheDesktopsCalendar, 60000));
        // The preview stands below the blocks: the pointer over the pane, the wheel brings it into view.
        const auto field = app.waitForNode([](const UITopologyNode& node) { return node.label == u"Webhook URL"_qs; });
        QVERIFY(field);
        QVERIFY(app.click(*field));
        QVERIFY(test::XvfbDisplay::xdotool({u"click"_qs, u"--repeat"_qs, u"12"_qs, u"--delay"_qs, u"20"_qs, u"5"_qs}));
        QVERIFY(!m_flow->screenshot(u"AgendaFlow-nextUp"_qs).isNull());
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
        const QString stopped = home.calendars.stop();
        QVERIFY2(stopped.isEmpty(), qPrintable(stopped));
    }

    // A calendar in the calendars folder that would take libical gigabytes to hold: with the
    // program's address space held to 768 MB more than it maps at rest (its threads' heaps take
    // address space in steps of 64 MB), the pane says it was too large to read, the desktop's
    // calendar beside it is on the agenda, the program held no more than a few hundred MB more
    // than at rest, and it lives on to quit cleanly.
    void aCalendarTooLargeToReadIsSaidAndTheOthersShow_data()
    {
        QTest::addColumn<QString>("shape");
        for (const char* shape :
             {"X- properties", "attendee parameters", "empty events", "a time zone of 800,000 parts"})
            QTest::newRow(shape) << QString::fromLatin1(shape);
    }
    void aCalendarTooLargeToReadIsSaidAndTheOthersShow()
    {
        QFETCH(QString, shape);
        AgendaHome home;
        QVERIFY2(home.error.isEmpty(), qPrintable(home.error));
        test::writeFile(home.folder.path() + u"/.local/share/Wibbelt/calendars/big.ics"_qs, costlyCalendar(shape));
        QVERIFY2(m_flow->start(home.options()), qPrintable(m_flow->error()));
        RunningApp& app = m_flow->app();

        QVERIFY(app.navigate(u"settings"_qs, {{u"section"_qs, u"TRMNL"_qs}}).success);
        const auto allow = app.waitForNode(test::labelled(u"button"_qs, u"Allow Calendar Access"_qs));
        QVERIFY(allow);
        const qint64 idle = test::residentBytesOf(app.processId());
        QVERIFY(idle > 0);
        QVERIFY(test::limitChild(app.processId(), rlim_t(768) << 20));
        QVERIFY(app.click(*allow));
        QVERIFY(app.waitForNode(nextUpShowsTheDesktopsCalendar, test::programRoomMs(60000)));
        QVERIFY(app.waitForNode(
            [](const UITopologyNode& node) {
                return node.visible && agendaText(node, u"big.ics: Too large to read"_qs);
            },
            test::programRoomMs(60000)));
        const qint64 peak = test::peakResidentBytesOf(app.processId());
        if constexpr (test::residentMemoryIsJudged)
            QVERIFY2(peak - idle < (qint64(300) << 20),
                     qPrintable(u"%1 MB at rest, %2 MB at most"_qs.arg(idle >> 20).arg(peak >> 20)));
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
        const QString stopped = home.calendars.stop();
        QVERIFY2(stopped.isEmpty(), qPrintable(stopped));
    }

    // A calendar the service expands an event of every second for, longer than the program
    // waits for any calendar: the pane names it as left out, with why, and the calendar beside
    // it is on the agenda.
    void aCalendarWithoutAnAnswerInTimeIsNamedAsLeftOut()
    {
        AgendaHome home;
        home.calendars.addLocalCalendar(u"flood"_qs, u"Flood"_qs,
                                        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Tavrin tests//flow//EN\r\n"
                                        "BEGIN:VEVENT\r\nUID:flood@tests\r\nDTSTAMP:20260301T000000Z\r\n"
                                        "DTSTART:20260101T000000Z\r\nRRULE:FREQ=SECONDLY\r\nSUMMARY:Every second\r\n"
                                        "END:VEVENT\r\nEND:VCALENDAR\r\n");
        QVERIFY2(home.calendars.stop().isEmpty(), "the calendar service did not end");
        const QString restarted = home.calendars.start();
        QVERIFY2(restarted.isEmpty(), qPrintable(restarted));
        QVERIFY2(m_flow->start(home.options()), qPrintable(m_flow->error()));
        RunningApp& app = m_flow->app();

        QVERIFY(calendarAccessAllowed(app));
        QVERIFY(app.waitForNode(
            [](const UITopologyNode& node) {
                return node.visible && agendaText(node, u"Flood: No answer in time; it is left out."_qs);
            },
            120000));
        QVERIFY(app.waitForNode(nextUpShowsTheDesktopsCalendar, 60000));
        QVERIFY(!m_flow->screenshot(u"AgendaFlow-leftOut"_qs).isNull());
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
        const QString stopped = home.calendars.stop();
        QVERIFY2(stopped.isEmpty(), qPrintable(stopped));
    }

private:
    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(AgendaFlowTest)
#include "AgendaFlowTest.moc"
