/*
 * Runs the real program against a stub HTTPS server on loopback port 443, steers it through its
 * window, and judges the outcome by what the server received, what the keyring holds and what the
 * pane shows. The port turn, the server and the flow fixture are made once and shared by the
 * tests. Each test makes its own home folder and secret service, and starts and stops its own run
 * of the program. The first test types and saves the webhook in the pane, while the second puts it
 * in the keyring before the program starts.
 */
#include "Tavrin/Display/Trmnl/TrmnlFields.h"
#include "Tavrin/Display/Trmnl/TrmnlService.h"
#include "common/Locations.h"
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/FixtureTls.h"
#include "tests/support/HttpStub.h"
#include "tests/support/MachineWideTurn.h"
#include "tests/support/OwnSecretService.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/XvfbDisplay.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

namespace {

// Serves both as the stub's route and as the tail of the webhook URL, so that what the program
// posts meets the answer set for it.
const QByteArray flowPluginPath = "/api/custom_plugins/0f8fad5b-d9cb-469f-a165-70867728950e";

// A match in either the metadata text or the label counts, and case matters. A node without a
// label is treated as having an empty one.
bool flowText(const UITopologyNode& node, const QString& part)
{
    return node.metadata.value(u"text"_qs).contains(part) || node.label.value_or(QString()).contains(part);
}

// A missing or non-numeric entry reads as 0, so a node without geometry becomes a null rectangle,
// which QRect::contains does not count as inside anything.
QRect placeOf(const UITopologyNode& node)
{
    return {node.metadata.value(u"x"_qs).toInt(), node.metadata.value(u"y"_qs).toInt(),
            node.metadata.value(u"w"_qs).toInt(), node.metadata.value(u"h"_qs).toInt()};
}

// Whether `node` lies whole within the scroll area that holds it, in one reading of the window.
bool inItsScrollArea(const std::vector<UITopologyNode>& reading, const UITopologyNode& node)
{
    // The map points into `reading`, which must stay unchanged while the parents are followed.
    QHash<QString, const UITopologyNode*> byId;
    for (const UITopologyNode& each : reading)
        byId.insert(each.id, &each);
    // Climbs from the node's parent upwards and lets the nearest scroll area decide. With an area
    // at y 100 and 300 high, a button at y 380 and 30 high ends at 410, past the area's 400, and
    // is not within it.
    for (const UITopologyNode* at = &node; at->parentNodeID && byId.contains(*at->parentNodeID);) {
        at = byId.value(*at->parentNodeID);
        if (at->metadata.value(u"class"_qs) == u"QScrollArea"_qs)
            return placeOf(*at).contains(placeOf(node));
    }
    // No scroll area above the node counts as a failure, so a changed window layout cannot pass
    // the check unnoticed.
    return false;
}

} // namespace

// The TRMNL pane in the real program: a webhook saved there lands in the keyring, and "Send Now"
// posts the 33 merge variables to the test's own display service over TLS.
class TrmnlFlowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Another checkout's suite on this machine may want the port too: one at a time.
        m_port = std::make_unique<test::MachineWideTurn>(u"loopback-port-443"_qs);
        QVERIFY2(m_port->held(), "no turn at 127.0.0.1:443 could be taken");
        // The turn is taken before the bind, so that suites which share this lock do not compete
        // for the port.
        m_server = std::make_unique<test::HttpStub>(QHostAddress::LocalHost, quint16(443), test::fixtureServerTls());
        // A port of 0 means the bind failed. Skipping here, in initTestCase, skips the tests of
        // the whole class.
        if (m_server->port() == 0)
            QSKIP("127.0.0.1:443 could not be bound: it takes root (as in CI) or CAP_NET_BIND_SERVICE, and no other "
                  "listener on it");
        m_flow = std::make_unique<BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
    }
    void cleanupTestCase()
    {
        // Taken down in reverse order of making: the turn is given up last, once the server no
        // longer occupies the port.
        m_flow.reset();
        m_server.reset();
        m_port.reset();
    }

    void aSavedWebhookAndSendNowPostTheVariables()
    {
        m_server->route(flowPluginPath, {200, "ok", {}, 0});
        QTemporaryDir home;
        // The secret service has to exist before the program starts, because its bus address is
        // handed over in the environment below. It is declared after `home`, so it is also
        // destroyed before the folder is removed.
        const test::OwnSecretService secrets(home.path());
        QVERIFY2(secrets.error().isEmpty(), qPrintable(secrets.error()));
        RunningApp::Options options;
        options.program = u"Tavrin-rovivotest"_qs;
        options.home = home.path();
        options.repositories = {u"alpha"_qs};
        options.environment = {{u"TAVRIN_TRMNL_TEST_HOST"_qs, u"localhost"_qs},
                               {u"TAVRIN_TRMNL_TEST_CA"_qs, test::fixturePath(u"imap/ca.pem"_qs)},
                               {u"DBUS_SESSION_BUS_ADDRESS"_qs, QString::fromUtf8(secrets.busAddress())}};
        QVERIFY2(m_flow->start(options), qPrintable(m_flow->error()));
        RunningApp& app = m_flow->app();

        QVERIFY(app.navigate(u"settings"_qs, {{u"section"_qs, u"TRMNL"_qs}}).success);
        const auto field = app.waitForNode([](const UITopologyNode& node) { return node.label == u"Webhook URL"_qs; });
        QVERIFY(field);
        QVERIFY(app.waitForNode(test::labelled(u"button"_qs, u"Send Now"_qs)));
        QVERIFY(m_flow->picturesAtBothSizes(u"TrmnlFlow-pane"_qs).isEmpty());

        const QString url = u"https://localhost"_qs + QString::fromLatin1(flowPluginPath);
        // The field is looked up afresh, so the click uses a node read after the pictures were
        // taken. The click must come before the typing, since xdotool sends its keys to whatever
        // has the focus.
        QVERIFY(
            app.click(*app.waitForNode([](const UITopologyNode& node) { return node.label == u"Webhook URL"_qs; })));
        QVERIFY(test::XvfbDisplay::xdotool({u"type"_qs, u"--delay"_qs, u"10"_qs, url}));
        const auto save = app.waitForNode(test::labelled(u"button"_qs, u"Save"_qs));
        QVERIFY(save);
        QVERIFY(app.click(*save));
        const QString service = locations::releaseBundleIdentifier() + u".rovivotest.trmnl"_qs;
        // The program saves in its own process, so the keyring is polled until it holds exactly
        // the typed URL, for at most 20 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(secrets.lookup(service, u"webhook"_qs), url.toUtf8(), 20000);

        // "Send Now" stands at the pane's foot: the wheel brings it into view.
        QVERIFY(test::XvfbDisplay::xdotool({u"click"_qs, u"--repeat"_qs, u"25"_qs, u"--delay"_qs, u"20"_qs, u"5"_qs}));
        // Waits for the button to be enabled as well as present, since a click on a disabled
        // button would send nothing.
        const auto sendNow = app.waitForNode(
            [](const UITopologyNode& node) { return node.label == u"Send Now"_qs && node.enabled; }, 20000);
        QVERIFY(sendNow);
        QVERIFY(app.click(*sendNow));
        // Polls until a request has arrived; first() below needs a list that is not empty.
        QTRY_VERIFY_WITH_TIMEOUT(!m_server->requests().isEmpty(), 30000);
        const test::StubRequest request = m_server->requests().first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, flowPluginPath);
        // A body that is not JSON, or lacks `merge_variables`, ends as an empty object here and
        // fails at the comparison of keys.
        const QJsonObject variables =
            QJsonDocument::fromJson(request.body).object().value(u"merge_variables"_qs).toObject();
        // Both lists are sorted because only the names matter, not their order. A missing, extra
        // or repeated name still makes them differ.
        QStringList keys = variables.keys();
        QStringList expected = TrmnlFields::keys();
        keys.sort();
        expected.sort();
        QCOMPARE(keys, expected);
        QCOMPARE(variables.value(u"mode"_qs).toString(), u"Live data"_qs);
        QVERIFY(
            app.waitForNode([](const UITopologyNode& node) { return flowText(node, u"Sent to TRMNL at "_qs); }, 20000));
        QVERIFY(m_flow->picturesAtBothSizes(u"TrmnlFlow-sent"_qs).isEmpty());
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }

    // A push the service refuses says so on the button's own row, where the user looks after
    // pressing it at the foot of the long pane.
    void aRefusedPushIsSaidBesideTheButton()
    {
        // Sets the answer for this path to a 500. The server is shared and may still hold the
        // other test's request, so this test goes by the pane and does not look at the requests.
        m_server->route(flowPluginPath, {500, "no", {}, 0});
        QTemporaryDir home;
        const test::OwnSecretService secrets(home.path());
        QVERIFY2(secrets.error().isEmpty(), qPrintable(secrets.error()));
        const QString url = u"https://localhost"_qs + QString::fromLatin1(flowPluginPath);
        const QString service = locations::releaseBundleIdentifier() + u".rovivotest.trmnl"_qs;
        // Stored under the same service and key that the other test reads back after Save, and
        // before the start, so the program finds a webhook already in place.
        QVERIFY(secrets.store(service, u"webhook"_qs, url.toUtf8()));
        RunningApp::Options options;
        options.program = u"Tavrin-rovivotest"_qs;
        options.home = home.path();
        options.repositories = {u"alpha"_qs};
        options.environment = {{u"TAVRIN_TRMNL_TEST_HOST"_qs, u"localhost"_qs},
                               {u"TAVRIN_TRMNL_TEST_CA"_qs, test::fixturePath(u"imap/ca.pem"_qs)},
                               {u"DBUS_SESSION_BUS_ADDRESS"_qs, QString::fromUtf8(secrets.busAddress())}};
        QVERIFY2(m_flow->start(options), qPrintable(m_flow->error()));
        RunningApp& app = m_flow->app();

        QVERIFY(app.navigate(u"settings"_qs, {{u"section"_qs, u"TRMNL"_qs}}).success);
        const auto field = app.waitForNode([](const UITopologyNode& node) { return node.label == u"Webhook URL"_qs; });
        QVERIFY(field);
        QVERIFY(app.click(*field)); // the pointer over the pane, so that the wheel scrolls it
        QVERIFY(test::XvfbDisplay::xdotool({u"click"_qs, u"--repeat"_qs, u"25"_qs, u"--delay"_qs, u"20"_qs, u"5"_qs}));
        const auto sendNow = app.waitForNode(
            [](const UITopologyNode& node) { return node.label == u"Send Now"_qs && node.enabled; }, 20000);
        QVERIFY(sendNow);
        QVERIFY(app.click(*sendNow));
        const auto said = app.waitForNode(
            [](const UITopologyNode& node) {
                return node.visible && flowText(node, TrmnlService::sendFailedMessage());
            },
            30000);
        QVERIFY(said);
        // The message and the button from one reading of the window: the pane may still be
        // scrolling from the wheel, which moves both alike between readings but not within one.
        std::optional<UITopologyNode> message;
        std::optional<UITopologyNode> button;
        std::vector<UITopologyNode> reading;
        const QDeadlineTimer deadline(20000);
        for (;;) {
            // Both are cleared before each reading, so a message from one reading is never paired
            // with a button from another.
            message.reset();
            button.reset();
            reading = app.topology();
            for (const UITopologyNode& node : reading) {
                if (node.visible && flowText(node, TrmnlService::sendFailedMessage()))
                    message = node;
                else if (node.visible && node.label == u"Send Now"_qs && node.enabled)
                    button = node;
            }
            // The deadline is checked after a reading, so at least one is taken. `reading` keeps
            // the last one, which the scroll area checks below use together with these two nodes.
            if ((message && button) || deadline.hasExpired())
                break;
            QThread::msleep(100);
        }
        QVERIFY(message && button);
        const auto top = [](const UITopologyNode& node) { return node.metadata.value(u"y"_qs).toInt(); };
        const auto bottom = [&top](const UITopologyNode& node) {
            return top(node) + node.metadata.value(u"h"_qs).toInt();
        };
        // Being on one row means that the vertical spans overlap. For a button at 500-530, a
        // message at 505-525 passes, while one at 530-550 fails, because 530 is not less than 530.
        QVERIFY2(top(*message) < bottom(*button) && bottom(*message) > top(*button),
                 qPrintable(u"button at y %1-%2, message at y %3-%4"_qs.arg(top(*button))
                                .arg(bottom(*button))
                                .arg(top(*message))
                                .arg(bottom(*message))));
        // The pane kept its place after the push: what the user pressed and what came of it are in view.
        QVERIFY(inItsScrollArea(reading, *button));
        QVERIFY(inItsScrollArea(reading, *message));
        // The pane's foot in view, as the user scrolls to the button.
        QVERIFY(test::XvfbDisplay::xdotool({u"click"_qs, u"--repeat"_qs, u"40"_qs, u"--delay"_qs, u"20"_qs, u"5"_qs}));
        QVERIFY(!m_flow->screenshot(u"TrmnlFlow-refused"_qs).isNull());
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }

private:
    std::unique_ptr<test::MachineWideTurn> m_port; // outlives the server
    std::unique_ptr<test::HttpStub> m_server;
    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(TrmnlFlowTest)
#include "TrmnlFlowTest.moc"
