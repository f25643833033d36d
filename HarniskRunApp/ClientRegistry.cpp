/*
 * Keeps the clients in a map by id and, for a broadcast, posts one queued call per client to the
 * application object's event loop.
 */
#include "HarniskRunApp/ClientRegistry.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace tavrin::runapp {

void ClientRegistry::add(const QUuid& id, std::shared_ptr<DebugClient> client)
{
    m_clients[id] = std::move(client);
}

void ClientRegistry::remove(const QUuid& id)
{
    m_clients.erase(id);
}

void ClientRegistry::broadcast(const QByteArray& message) const
{
    // Each queued call holds its own shared pointer, so a client removed meanwhile lives until its
    // send has run.
    for (const auto& [id, client] : m_clients)
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [client, message] { client->send(message); }, Qt::QueuedConnection);
}

} // namespace tavrin::runapp
