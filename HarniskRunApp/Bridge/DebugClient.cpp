/*
 * Owns one client's socket and writes newline-ended messages to it while it is connected.
 */
#include "HarniskRunApp/Bridge/DebugClient.h"

#include <QLocalSocket>

namespace tavrin {

DebugClient::DebugClient(QLocalSocket* connection, QObject* parent)
    : QObject(parent), m_id(QUuid::createUuid()), m_connection(connection)
{
    // The socket now lives and dies with this client, not with the server it came from.
    m_connection->setParent(this);
}

void DebugClient::send(const QByteArray& message)
{
    if (m_closed || m_connection->state() != QLocalSocket::ConnectedState)
        return;
    m_connection->write(message + '\n');
}

} // namespace tavrin
