#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/EvolutionService.h"
#include "tests/support/OwnSecretService.h"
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
        QTemporaryDir home;
        const test::OwnSecretService secrets(home.path());
        QVERIFY2(secrets.error().isEmpty(), qPrintable(secrets.error()));
        test::EvolutionService calendars(home.path(), secrets.busAddress());
        calendars.addCalendarOnFile(
            u"work"_qs, u"Work"_qs, home.path() + u"/Documents/work.ics"_qs,
            agendaCalendar(QDateTime::currentDateTimeUtc().addSecs(7200), u"Release planning"_qs));
        const QString error = calendars.start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        RunningApp::Options options;
        options.program = u"Tavrin-rovivotest"_qs;
        options.home = home.path();
        options.repositories = {u"alpha"_qs};
        options.environment = {{u"DBUS_SESSION_BUS_ADDRESS"_qs, QString::fromUtf8(secrets.busAddress())}};
        QVERIFY2(m_flow->start(options), qPrintable(m_flow->error()));
        RunningApp& app = m_flow->app();

        QVERIFY(app.navigate(u"settings"_qs, {{u"section"_qs, u"TRMNL"_qs}}).success);
        const auto allow = app.waitForNode(test::labelled(u"button"_qs, u"Allow Calendar Access"_qs));
        QVERIFY(allow);
        QVERIFY(app.click(*allow));
        QVERIFY(app.waitForNode(
            [](const UITopologyNode& node) {
                return node.visible && agendaText(node, u"Next Up: "_qs) && agendaText(node, u"Release planning"_qs);
            },
            30000));
        // The preview stands below the blocks: the pointer over the pane, the wheel brings it into view.
        const auto field = app.waitForNode([](const UITopologyNode& node) { return node.label == u"Webhook URL"_qs; });
        QVERIFY(field);
        QVERIFY(app.click(*field));
        QVERIFY(test::XvfbDisplay::xdotool({u"click"_qs, u"--repeat"_qs, u"12"_qs, u"--delay"_qs, u"20"_qs, u"5"_qs}));
        QVERIFY(!m_flow->screenshot(u"AgendaFlow-nextUp"_qs).isNull());
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
        const QString stopped = calendars.stop();
        QVERIFY2(stopped.isEmpty(), qPrintable(stopped));
    }

private:
    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(AgendaFlowTest)
#include "AgendaFlowTest.moc"
