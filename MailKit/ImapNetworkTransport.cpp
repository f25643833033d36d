/*
 * Carries bytes over one TLS connection and makes Qt's asynchronous socket look blocking. `open`,
 * `send` and `receive` each start their work and then sit in `waitUntil`, which runs a local event
 * loop until the condition holds, the stop token fires, time runs out or the socket drops.
 * `m_failed` is shared by them all: once a wait fails or `close` is called it stays set, and the
 * transport cannot be used or opened again.
 */
#include "MailKit/ImapNetworkTransport.h"

#include "MailKit/ImapConnectionError.h"
#include "MailKit/ImapError.h"
#include "common/Cancelled.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTimer>

namespace tavrin::mail {

namespace {

// How often a wait looks at its stop token and deadline.
constexpr std::chrono::milliseconds kPollInterval(20);

} // namespace

ImapNetworkTransport::ImapNetworkTransport(std::chrono::milliseconds timeout)
    : ImapNetworkTransport(timeout, Endpoint())
{
}

ImapNetworkTransport::ImapNetworkTransport(std::chrono::milliseconds timeout, Endpoint endpoint)
    : m_timeout(timeout), m_endpoint(std::move(endpoint))
{
}

ImapNetworkTransport::~ImapNetworkTransport()
{
    close();
}

void ImapNetworkTransport::requireUsable() const
{
    if (m_failed || !m_socket || m_socket->state() != QAbstractSocket::ConnectedState || !m_socket->isEncrypted())
        throw ImapError::closed();
}

// The flag is set first, and abort drops the connection at once without flushing, so a half-sent
// command is not followed by another one.
void ImapNetworkTransport::fail(const std::exception_ptr& error)
{
    m_failed = true;
    if (m_socket)
        m_socket->abort();
    std::rethrow_exception(error);
}

// Signals only wake the loop; what counts is the condition, tested again after each wake. It is
// tested before stop, deadline and socket state, so bytes that arrive together with a disconnect
// still count as success. Other events of the thread also run while this waits.
void ImapNetworkTransport::waitUntil(const std::function<bool()>& done, std::stop_token stop)
{
    QElapsedTimer elapsed;
    elapsed.start();
    QEventLoop loop;
    QSslSocket* socket = m_socket.get();
    const auto wake = [&loop] { loop.quit(); };
    const QList<QMetaObject::Connection> connections = {
        QObject::connect(socket, &QSslSocket::encrypted, &loop, wake),
        QObject::connect(socket, &QSslSocket::readyRead, &loop, wake),
        QObject::connect(socket, &QSslSocket::encryptedBytesWritten, &loop, wake),
        QObject::connect(socket, &QSslSocket::disconnected, &loop, wake),
        QObject::connect(socket, &QSslSocket::errorOccurred, &loop, wake),
    };
    // A stop token sends no Qt signal, so without this timer a silent server would keep the loop
    // asleep past a stop or the deadline.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, wake);
    poll.start(kPollInterval);
    std::exception_ptr failure;
    while (!done()) {
        if (stop.stop_requested()) {
            failure = std::make_exception_ptr(Cancelled());
            break;
        }
        if (std::chrono::milliseconds(elapsed.elapsed()) >= m_timeout) {
            failure = std::make_exception_ptr(ImapError::timeout());
            break;
        }
        if (socket->state() == QAbstractSocket::UnconnectedState) {
            const auto error = socket->error();
            // UnknownSocketError is also what a socket reports when no error was recorded, so both
            // cases read as a plain close; others, such as a failed name lookup or handshake, keep
            // their code and text.
            if (error == QAbstractSocket::RemoteHostClosedError || error == QAbstractSocket::UnknownSocketError)
                failure = std::make_exception_ptr(ImapError::closed());
            else
                failure = std::make_exception_ptr(ImapConnectionError(error, socket->errorString()));
            break;
        }
        loop.exec();
    }
    for (const auto& connection : connections)
        QObject::disconnect(connection);
    if (failure)
        fail(failure);
}

void ImapNetworkTransport::open(std::stop_token stop)
{
    if (m_socket || m_failed)
        throw ImapError::closed(); // a transport is opened once
    // Checked before the socket is made, so a stop at this point leaves the transport unopened and
    // not failed.
    throwIfCancelled(stop);
    m_socket = std::make_unique<QSslSocket>();
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setProtocol(QSsl::TlsV1_2OrLater);
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!m_endpoint.extraAuthorities.isEmpty())
        configuration.addCaCertificates(m_endpoint.extraAuthorities);
    m_socket->setSslConfiguration(configuration);
    // The peer's name is checked against the host connected to.
    m_socket->connectToHostEncrypted(m_endpoint.host, m_endpoint.port);
    waitUntil([this] { return m_socket->isEncrypted(); }, stop);
}

void ImapNetworkTransport::send(const QByteArray& data, std::stop_token stop)
{
    requireUsable();
    if (m_socket->write(data) != data.size())
        fail(std::make_exception_ptr(ImapConnectionError(m_socket->error(), m_socket->errorString())));
    // Plain bytes wait in one buffer and encrypted ones in another, and both have to drain. Even
    // then the data has only been passed to the system; the server may not have it yet.
    waitUntil([this] { return m_socket->encryptedBytesToWrite() == 0 && m_socket->bytesToWrite() == 0; }, stop);
}

QByteArray ImapNetworkTransport::receive(std::stop_token stop)
{
    if (m_failed || !m_socket)
        throw ImapError::closed();
    // Bytes already received are handed out even when the server has closed since.
    if (m_socket->bytesAvailable() == 0) {
        requireUsable();
        waitUntil([this] { return m_socket->bytesAvailable() > 0; }, stop);
    }
    // Returns what is there, up to the limit, and leaves the rest for the next call: 300,000
    // waiting bytes come as 262,144 and then 37,856. The cuts do not follow lines or answers.
    return m_socket->read(kMaxChunk);
}

// May be called repeatedly and before `open`; the flag is set even without a socket, so a later
// `open` is refused.
void ImapNetworkTransport::close() noexcept
{
    if (m_socket)
        m_socket->abort();
    m_failed = true;
}

} // namespace tavrin::mail
