#include "tests/support/FakeGmailServer.h"

#include "tests/support/FakeImapSession.h"
#include "tests/support/TestEnv.h"

#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QtTest>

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

FakeGmailServer::FakeGmailServer(FakeGmailState initial) : m_state(std::move(initial))
{
    m_thread.setObjectName(QStringLiteral("fake-gmail"));
    m_thread.start();
    auto* listener = new TlsListener(*this);
    listener->moveToThread(&m_thread);
    m_listener.reset(listener);
    QMetaObject::invokeMethod(
        listener,
        [this, listener] {
            listener->listen(QHostAddress::LocalHost, 0);
            m_port = listener->serverPort();
        },
        Qt::BlockingQueuedConnection);
    if (m_port == 0)
        qFatal("The fake mail server could not listen on 127.0.0.1");
}

FakeGmailServer::~FakeGmailServer()
{
    // The listener and its sessions go on their own thread, before it ends.
    QObject* listener = m_listener.release();
    QMetaObject::invokeMethod(
        listener, [listener] { delete listener; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

QList<QSslCertificate> FakeGmailServer::authority()
{
    return {QSslCertificate(tavrin::test::readFile(tavrin::test::fixturePath(QStringLiteral("imap/ca.pem"))))};
}

FakeGmailState FakeGmailServer::state() const
{
    std::lock_guard lock(m_mutex);
    return m_state;
}

void FakeGmailServer::update(const std::function<void(FakeGmailState&)>& change)
{
    std::lock_guard lock(m_mutex);
    change(m_state);
}

} // namespace tavrin::mail
