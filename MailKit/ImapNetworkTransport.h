#pragma once

// The TLS connection to the mail server, port 993. The server's certificate is checked
// against the system's trusted authorities and the host name, always; a caller may add trusted
// authorities of its own (a test server's throwaway CA), but nothing ignores a certificate
// error. Each wait (connect and handshake, send, receive) has its own time-out; a wait that
// runs out drops the connection.
//
// The socket is made in open() and lives on that thread, which runs a local event loop while
// it waits; so the transport may be made anywhere but is used on one thread.

#include "MailKit/ImapTransport.h"

#include <QList>
#include <QSslCertificate>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class QSslSocket;

namespace tavrin::mail {

class ImapNetworkTransport final : public ImapTransport {
public:
    static constexpr const char* kGmailHost = "imap.gmail.com";
    static constexpr quint16 kImapsPort = 993;
    static constexpr qint64 kMaxChunk = 262'144;

    struct Endpoint {
        QString host = QString::fromLatin1(kGmailHost);
        quint16 port = kImapsPort;
        QList<QSslCertificate> extraAuthorities; // trusted besides the system's
    };

    // To Gmail's server.
    explicit ImapNetworkTransport(std::chrono::milliseconds timeout);
    ImapNetworkTransport(std::chrono::milliseconds timeout, Endpoint endpoint);
    ~ImapNetworkTransport() override;
    ImapNetworkTransport(const ImapNetworkTransport&) = delete;
    ImapNetworkTransport& operator=(const ImapNetworkTransport&) = delete;

    void open(std::stop_token stop) override;
    void send(const QByteArray& data, std::stop_token stop) override;
    QByteArray receive(std::stop_token stop) override;
    void close() noexcept override;

private:
    // Runs the thread's event loop until `done` holds; throws on stop (Cancelled), time-out
    // (ImapError::timeout) or a socket error, dropping the connection in each case.
    void waitUntil(const std::function<bool()>& done, std::stop_token stop);
    [[noreturn]] void fail(const std::exception_ptr& error);
    void requireUsable() const;

    std::chrono::milliseconds m_timeout;
    Endpoint m_endpoint;
    std::unique_ptr<QSslSocket> m_socket;
    bool m_failed = false;
};

} // namespace tavrin::mail
