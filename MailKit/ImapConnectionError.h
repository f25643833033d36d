#pragma once

// A failure of the connection itself (name resolution, refused connection, TLS handshake or
// certificate check, network gone), as the network layer reported it.

#include <QAbstractSocket>
#include <QString>

#include <stdexcept>

namespace tavrin::mail {

class ImapConnectionError final : public std::runtime_error {
public:
    ImapConnectionError(QAbstractSocket::SocketError error, const QString& text)
        : std::runtime_error(text.toStdString()), m_error(error)
    {
    }

    QAbstractSocket::SocketError socketError() const { return m_error; }

private:
    QAbstractSocket::SocketError m_error;
};

} // namespace tavrin::mail
