/*
 * Runs ImapNetworkTransport over real sockets against a local fake server, a refused port or a
 * listener that stays silent. The normal order is open, receive the greeting, then send and
 * receive in turn. The failure tests check which exception ends a call and how long it took, and
 * several then call the transport again to show that it is spent: from then on it reports Closed.
 * Time limits are kept short where a time-out is expected and long where another cause has to end
 * the wait first.
 */
#include "MailKit/ImapConnectionError.h"
#include "MailKit/ImapError.h"
#include "MailKit/ImapNetworkTransport.h"
#include "common/Cancelled.h"
#include "tests/support/FakeGmailServer.h"
#include "tests/support/RefusedPort.h"
#include "tests/support/TestRegistry.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QtTest>

#include <thread>

using namespace tavrin;
using namespace tavrin::mail;
using namespace std::chrono_literals;

namespace {

// Builds the endpoint for a running fake server. The host is also the name the certificate is
// checked against, and without trustTestAuthority no extra authority is set, so the server's
// certificate has no trusted issuer.
ImapNetworkTransport::Endpoint endpointOf(const FakeGmailServer& server,
                                          const QString& host = QStringLiteral("localhost"),
                                          bool trustTestAuthority = true)
{
    ImapNetworkTransport::Endpoint endpoint;
    endpoint.host = host;
    endpoint.port = server.port();
    if (trustTestAuthority)
        endpoint.extraAuthorities = FakeGmailServer::authority();
    return endpoint;
}

// Receives until a line starting with `prefix` has arrived; everything received so far.
QByteArray receiveUntil(ImapTransport& transport, const QByteArray& prefix)
{
    // Data is collected across calls, so a prefix split between two receives is still found. It
    // counts at the very start or after a CRLF, not inside a line. If it never comes, the
    // exception from receive ends the loop.
    QByteArray received;
    while (!received.contains(QByteArray("\r\n" + prefix)) && !received.startsWith(prefix))
        received += transport.receive({});
    return received;
}

// Returns the kind of the ImapError that the call throws. Another exception type passes through,
// and a call that returns normally aborts the test run.
ImapError::Kind transportErrorKind(const std::function<void()>& call)
{
    try {
        call();
    } catch (const ImapError& error) {
        return error.kind();
    }
    qFatal("no ImapError was thrown");
}

} // namespace

class ImapTransportTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void exchangesBytesOverTls()
    {
        FakeGmailServer server;
        // Declared after the server and therefore destroyed before it, so the server outlives the
        // connection.
        ImapNetworkTransport transport(5s, endpointOf(server));
        transport.open({});
        QVERIFY(receiveUntil(transport, "* OK").startsWith("* OK Gimap ready"));
        transport.send("B1 CAPABILITY\r\n", {});
        const QByteArray answer = receiveUntil(transport, "B1 ");
        QVERIFY(answer.contains("X-GM-EXT-1"));
        QVERIFY(answer.contains("B1 OK"));
        transport.close();
    }

    void refusesUntrustedCertificate()
    {
        FakeGmailServer server;
        ImapNetworkTransport transport(5s, endpointOf(server, QStringLiteral("localhost"), false));
        try {
            transport.open({});
            QFAIL("an untrusted certificate was accepted");
        } catch (const ImapConnectionError& error) {
            QCOMPARE(error.socketError(), QAbstractSocket::SslHandshakeFailedError);
        }
        // A failed open leaves nothing to send on: the next call reports Closed instead of writing
        // to an unverified peer.
        QCOMPARE(transportErrorKind([&] { transport.send("B1 NOOP\r\n", {}); }), ImapError::Kind::Closed);
    }

    void refusesCertificateForAnotherHost()
    {
        // The certificate names localhost; the address alone does not match it.
        FakeGmailServer server;
        // The authority is trusted here, so the name is what makes the handshake fail.
        ImapNetworkTransport transport(5s, endpointOf(server, QStringLiteral("127.0.0.1")));
        QVERIFY_THROWS_EXCEPTION(ImapConnectionError, transport.open({}));
    }

    void refusedConnectionFailsAtOnce()
    {
        const tavrin::test::RefusedPort refused;
        QVERIFY(refused.port() != 0);
        ImapNetworkTransport::Endpoint endpoint;
        endpoint.host = QStringLiteral("127.0.0.1");
        endpoint.port = refused.port();
        ImapNetworkTransport transport(10s, endpoint);
        QElapsedTimer elapsed;
        elapsed.start();
        QVERIFY_THROWS_EXCEPTION(ImapConnectionError, transport.open({}));
        // The bound is half of the 10 s time-out, which shows that the refusal itself ended the
        // call.
        QVERIFY(elapsed.elapsed() < 5000);
    }

    void handshakeThatNeverEndsTimesOut()
    {
        QTcpServer silent; // accepts and never speaks TLS
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        ImapNetworkTransport::Endpoint endpoint;
        endpoint.host = QStringLiteral("localhost");
        endpoint.port = silent.serverPort();
        ImapNetworkTransport transport(300ms, endpoint);
        QElapsedTimer elapsed;
        elapsed.start();
        QCOMPARE(transportErrorKind([&] { transport.open({}); }), ImapError::Kind::Timeout);
        // The lower bound leaves 10 ms for timer rounding below the 300 ms time-out and shows that
        // open did wait.
        QVERIFY(elapsed.elapsed() >= 290);
        QVERIFY(elapsed.elapsed() < 5000);
    }

    void silentServerTimesOutAndTransportIsSpent()
    {
        FakeGmailServer server;
        // Just NOOP stalls, so the handshake and the greeting still go through before the wait
        // under test.
        server.update([](FakeGmailState& state) { state.faults.stallOn = QStringLiteral("NOOP"); });
        ImapNetworkTransport transport(400ms, endpointOf(server));
        transport.open({});
        receiveUntil(transport, "* OK");
        transport.send("B1 NOOP\r\n", {});
        QCOMPARE(transportErrorKind([&] { transport.receive({}); }), ImapError::Kind::Timeout);
        // After a time-out a late answer could be taken for the reply to the next command, so the
        // transport accepts neither send nor receive any more.
        QCOMPARE(transportErrorKind([&] { transport.send("B2 NOOP\r\n", {}); }), ImapError::Kind::Closed);
        QCOMPARE(transportErrorKind([&] { transport.receive({}); }), ImapError::Kind::Closed);
    }

    void manyShortWaitsOutlastOneTimeOut()
    {
        // Each wait has a time-out of its own: a session longer than one time-out goes on.
        FakeGmailServer server;
        ImapNetworkTransport transport(500ms, endpointOf(server));
        transport.open({});
        receiveUntil(transport, "* OK");
        // Four pauses of 200 ms make at least 800 ms, more than the 500 ms that a single wait may
        // take.
        for (int i = 1; i <= 4; ++i) {
            std::this_thread::sleep_for(200ms);
            const QByteArray tag = "B" + QByteArray::number(i);
            transport.send(tag + " NOOP\r\n", {});
            QVERIFY(receiveUntil(transport, tag + " ").contains(QByteArray(tag + " OK")));
        }
    }

    void serverClosingEndsReceive()
    {
        FakeGmailServer server;
        ImapNetworkTransport transport(5s, endpointOf(server));
        transport.open({});
        receiveUntil(transport, "* OK");
        transport.send("B1 LOGOUT\r\n", {});
        // The server may still deliver its farewell, so receive is repeated until the closed
        // connection ends the loop with an exception.
        QCOMPARE(transportErrorKind([&] {
                     while (true)
                         transport.receive({});
                 }),
                 ImapError::Kind::Closed);
    }

    void stopEndsAWait()
    {
        FakeGmailServer server;
        server.update([](FakeGmailState& state) { state.faults.stallOn = QStringLiteral("NOOP"); });
        ImapNetworkTransport transport(10s, endpointOf(server));
        transport.open({});
        receiveUntil(transport, "* OK");
        transport.send("B1 NOOP\r\n", {});
        std::stop_source stop;
        // The timer belongs to this thread and fires only while its event loop runs. The receive
        // below therefore has to process events as it waits.
        QTimer::singleShot(100ms, [&] { stop.request_stop(); });
        QElapsedTimer elapsed;
        elapsed.start();
        // A stop surfaces as Cancelled and not as an ImapError, which lets callers tell it from a
        // connection failure.
        QVERIFY_THROWS_EXCEPTION(Cancelled, transport.receive(stop.get_token()));
        QVERIFY(elapsed.elapsed() < 5000);
    }

    void closeWithoutOpen()
    {
        ImapNetworkTransport transport(1s);
        // Closing a transport that was never opened must not throw.
        transport.close();
        QCOMPARE(transportErrorKind([&] { transport.receive({}); }), ImapError::Kind::Closed);
    }
};

TAVRIN_TEST(ImapTransportTest)
#include "ImapTransportTest.moc"
