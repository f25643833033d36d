/*
 * Runs the webhook transport against a local HTTPS stub and checks what it sends and how it sorts
 * the answers. The stub is started once for the whole class, after a machine-wide turn at the port
 * is taken, and the tests share it. A test first sets the reply for a path, then sends through a
 * helper that blocks until the coroutine has finished, and last compares the outcome and the
 * requests the stub recorded. As that record grows from test to test, tests that count requests
 * compare with a number taken just before sending.
 */
#include "Tavrin/Display/Trmnl/TrmnlTransport.h"
#include "tests/support/FixtureTls.h"
#include "tests/support/HttpStub.h"
#include "tests/support/MachineWideTurn.h"
#include "tests/support/TestRegistry.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace tavrin;

namespace {

const QByteArray pluginPath = "/api/custom_plugins/0f8fad5b-d9cb-469f-a165-70867728950e";
// Written without a port, so https takes its default, 443. That is why the stub has to listen on
// that very port and not on a free one.
const QString pluginUrl = u"https://localhost"_qs + QString::fromLatin1(pluginPath);

// Pairs the one host that may be posted to with the authority that signed the stub's certificate;
// without that authority the TLS handshake fails, as the last test shows.
TrmnlEndpoint testEndpoint()
{
    return {u"localhost"_qs, {test::fixtureAuthority()}};
}

TrmnlOutcome posted(const QString& url, const QMap<QString, QString>& fields)
{
    // waitFor runs an event loop until the task is done, so a test reads like plain blocking code
    // while timers and sockets go on working.
    QCoro::Task<TrmnlOutcome> sending = TrmnlTransport::send(url, fields, testEndpoint());
    return QCoro::waitFor(sending);
}

} // namespace

// The POST to the webhook over real TLS on 127.0.0.1:443, the port the webhook rule allows
// only by leaving it out.
class TrmnlTransportTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Another checkout's suite on this machine may want the port too: one at a time.
        m_port = std::make_unique<test::MachineWideTurn>(u"loopback-port-443"_qs);
        // A failure or a skip in initTestCase keeps the test functions from running, so none of
        // them has to check m_server itself.
        QVERIFY2(m_port->held(), "no turn at 127.0.0.1:443 could be taken");
        m_server = std::make_unique<test::HttpStub>(QHostAddress::LocalHost, quint16(443), test::fixtureServerTls());
        if (m_server->port() == 0)
            QSKIP("127.0.0.1:443 could not be bound: it takes root (as in CI) or CAP_NET_BIND_SERVICE, and no other "
                  "listener on it");
    }
    void cleanupTestCase()
    {
        // The server goes first, so the port is free again before the turn passes to the next
        // suite that waits for it.
        m_server.reset();
        m_port.reset();
    }

    void anAcceptedPostCarriesTheVariablesAsJson()
    {
        m_server->route(pluginPath, {204, {}, {}, 0});
        // The stub still holds the requests of earlier tests: with 3 recorded before, the list
        // must have 4 afterwards, and the last one is this test's.
        const qsizetype before = m_server->requests().size();
        // The space and the line break around the address must not reach the request; the path
        // compared below is the bare one.
        const TrmnlOutcome outcome = posted(u" "_qs + pluginUrl + u"\n"_qs, {{u"a"_qs, u"b"_qs}});
        QCOMPARE(outcome.kind, TrmnlOutcome::Kind::sent);
        QCOMPARE(outcome.status, 204);
        const QList<test::StubRequest> requests = m_server->requests();
        QCOMPARE(requests.size(), before + 1);
        const test::StubRequest& request = requests.last();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, pluginPath);
        QCOMPARE(request.headers.value("content-type"), QByteArray("application/json"));
        QVERIFY(!request.headers.contains("cookie") && !request.headers.contains("authorization"));
        QCOMPARE(QJsonDocument::fromJson(request.body).object(),
                 (QJsonObject{{u"merge_variables"_qs, QJsonObject{{u"a"_qs, u"b"_qs}}}}));
    }

    void anyOtherAnswerIsRejected_data()
    {
        QTest::addColumn<int>("status");
        // Redirects stand in the same list as client and server errors: whatever the number, the
        // kind and the text for the user are the same.
        for (const int status : {301, 302, 400, 404, 429, 500})
            QTest::addRow("%d", status) << status;
    }
    void anyOtherAnswerIsRejected()
    {
        QFETCH(int, status);
        m_server->route(pluginPath, {status, "no", {}, 0});
        const TrmnlOutcome outcome = posted(pluginUrl, {{u"a"_qs, u"b"_qs}});
        QCOMPARE(outcome.kind, TrmnlOutcome::Kind::rejected);
        QCOMPARE(outcome.description(), u"TRMNL did not accept the update. Check the plugin and try again later."_qs);
    }

    void aRedirectIsNotFollowed()
    {
        // 307 asks the client to repeat the POST with its body at the new place. That place
        // answers 200, so a redirect that was followed would show up as a second request and not
        // as a rejection.
        m_server->route(pluginPath, {307, {}, {{"Location", "/elsewhere"}}, 0});
        m_server->route("/elsewhere", {200, {}, {}, 0});
        const qsizetype before = m_server->requests().size();
        QCOMPARE(posted(pluginUrl, {{u"a"_qs, u"b"_qs}}).kind, TrmnlOutcome::Kind::rejected);
        const QList<test::StubRequest> requests = m_server->requests();
        QCOMPARE(requests.size(), before + 1);
        QCOMPARE(requests.last().path, pluginPath);
    }

    // A push that would hold the connection (a byte a second restarts a transfer time-out) or
    // fill memory fails within its 15 s, saying which it was.
    void aHostileAnswerFailsInBounds_data()
    {
        QTest::addColumn<test::StubReply>("reply");
        QTest::addColumn<QString>("text");
        // Forty bytes at one a second last about 40 s, longer than the 15 s allowed, so only a
        // limit on the whole transfer can end this push in time.
        QTest::newRow("a byte a second") << test::flowing(200, test::StubReply::Flow::trickle, QByteArray(40, ' '), -1,
                                                          1000)
                                         << u"TRMNL did not answer within 15 seconds."_qs;
        QTest::newRow("an endless body") << test::flowing(200, test::StubReply::Flow::endless)
                                         << u"The answer is larger than 64 KiB and was not read."_qs;
    }
    void aHostileAnswerFailsInBounds()
    {
        QFETCH(test::StubReply, reply);
        QFETCH(QString, text);
        m_server->route(pluginPath, reply);
        QElapsedTimer clock;
        clock.start();
        const TrmnlOutcome outcome = posted(pluginUrl, {{u"a"_qs, u"b"_qs}});
        QCOMPARE(outcome.kind, TrmnlOutcome::Kind::networkFailed);
        QCOMPARE(outcome.description(), text);
        // Twice the limit leaves room for a slow machine, yet stays below the 40 s the trickled
        // answer would take if it were read to its end.
        QVERIFY(clock.elapsed() < 30000);
    }

    void aWebhookWithAPortIsNeverPosted()
    {
        // An explicit :443 leads to the same server, so only the check of the address can stop
        // this push. The unchanged count proves that no request went out.
        const qsizetype before = m_server->requests().size();
        const TrmnlOutcome outcome = posted(u"https://localhost:443"_qs + QString::fromLatin1(pluginPath),
                                            {{u"a"_qs, u"b"_qs}});
        QCOMPARE(outcome.kind, TrmnlOutcome::Kind::invalidURL);
        QCOMPARE(outcome.description(), u"Enter the webhook URL from your TRMNL private plugin."_qs);
        QCOMPARE(m_server->requests().size(), before);
    }

    void anUntrustedServerIsANetworkFailure()
    {
        // The route would accept the post, so the failure can only come from the connection: the
        // endpoint names no authority for the stub's certificate.
        m_server->route(pluginPath, {204, {}, {}, 0});
        QCoro::Task<TrmnlOutcome> sending = TrmnlTransport::send(pluginUrl, {{u"a"_qs, u"b"_qs}},
                                                                 TrmnlEndpoint{u"localhost"_qs, {}});
        const TrmnlOutcome outcome = QCoro::waitFor(sending);
        QCOMPARE(outcome.kind, TrmnlOutcome::Kind::networkFailed);
        QVERIFY(!outcome.description().isEmpty());
    }

private:
    // Members are destroyed in reverse order, so being declared first keeps the turn until the
    // server is gone, even without cleanupTestCase.
    std::unique_ptr<test::MachineWideTurn> m_port; // outlives the server
    std::unique_ptr<test::HttpStub> m_server;
};

TAVRIN_TEST(TrmnlTransportTest)
#include "TrmnlTransportTest.moc"
