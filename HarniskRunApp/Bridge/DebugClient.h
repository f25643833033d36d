#pragma once

// One connected debug client on the bridge socket: its id, its connection and whether that
// connection has ended. Messages go out as one line each; nothing more is sent once it is closed.

#include <QByteArray>
#include <QObject>
#include <QUuid>

class QLocalSocket;

namespace tavrin {

class DebugClient final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DebugClient)
public:
    // Takes over the socket.
    explicit DebugClient(QLocalSocket* connection, QObject* parent = nullptr);

    const QUuid& id() const { return m_id; }
    bool closed() const { return m_closed; }
    void markClosed() { m_closed = true; }
    // Sends one message (a newline is added); a closed client gets nothing, a failed write is
    // dropped.
    void send(const QByteArray& message);
    QLocalSocket& connection() const { return *m_connection; }

private:
    QUuid m_id;
    QLocalSocket* m_connection;
    bool m_closed = false;
};

} // namespace tavrin
