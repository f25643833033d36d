#include "tests/support/FakeGmailServer.h"

#include "tests/support/FakeImapSession.h"
#include "tests/support/TestEnv.h"

#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QtTest>

#include <condition_variable>

namespace tavrin::mail {

namespace {

// Accepts connections on the server's thread and wraps each in TLS with the test key pair.
class TlsListener final : public QTcpServer {
public:
    explicit TlsListener(FakeGmailServer& server)
        : m_server(server),
          m_certificate(
              QSslCertificate(tavrin::test::readFile(tavrin::test::fixturePath(QStringLiteral("imap/server.pem"))))),
          m_key(tavrin::test::readFile(tavrin::test::fixturePath(QStringLiteral("imap/server.key"))), QSsl::Rsa)
    {
    }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QSslSocket;
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        socket->setLocalCertificate(m_certificate);
        socket->setPrivateKey(m_key);
        socket->setPeerVerifyMode(QSslSocket::VerifyNone); // clients show no certificate
        auto* session = new FakeImapSession(socket, m_server);
        session->setParent(this);
        socket->startServerEncryption();
    }

private:
    FakeGmailServer& m_server;
    QSslCertificate m_certificate;
    QSslKey m_key;
};

} // namespace

FakeGmailServer::FakeGmailServer(FakeGmailState initial, quint16 port)
    : m_state(std::move(initial)), m_thread(QStringLiteral("fake-gmail"))
{
    runOnServerThread([this, port] {
        auto* listener = new TlsListener(*this);
        m_listener = listener;
        if (listener->listen(QHostAddress::LocalHost, port))
            m_port = listener->serverPort();
    });
    if (m_port == 0)
        qFatal("The fake mail server could not listen on 127.0.0.1");
}

FakeGmailServer::~FakeGmailServer()
{
    // The listener and its sessions go on their own thread, before it ends.
    runOnServerThread([this] { delete m_listener; });
}

void FakeGmailServer::runOnServerThread(const std::function<void()>& work)
{
    std::mutex doneMutex;
    std::condition_variable doneSignal;
    bool done = false;
    m_thread.post([&] {
        work();
        const std::lock_guard lock(doneMutex);
        done = true;
        doneSignal.notify_one();
    });
    std::unique_lock lock(doneMutex);
    doneSignal.wait(lock, [&] { return done; });
}

QList<QSslCertificate> FakeGmailServer::authority()
{
    return {QSslCertificate(tavrin::test::readFile(tavrin::test::fixturePath(QStringLiteral("imap/ca.pem"))))};
}

FakeGmailState FakeGmailServer::state() const
{
    std::lock_guard lock(m_mutex);
    FakeGmailState copy = m_state;
    // The copy shares no flags or labels with the server's own: the server's thread changes them
    // in place once it holds them alone again, and Qt's check for sharing orders nothing between
    // a reader's earlier look at the shared data and that change.
    copy.mails.detach();
    for (FakeGmailMail& mail : copy.mails) {
        mail.flags.detach();
        mail.labels.detach();
    }
    return copy;
}

void FakeGmailServer::update(const std::function<void(FakeGmailState&)>& change)
{
    std::lock_guard lock(m_mutex);
    change(m_state);
}

} // namespace tavrin::mail
