/*
 * Queues one send for each client that still exists, skipping pointers that have become null.
 */
#include "HarniskRunApp/Bridge/ClientRegistry.h"

#include "HarniskRunApp/Bridge/DebugClient.h"

#include <QMetaObject>

namespace tavrin {

void ClientRegistry::broadcast(const QByteArray& message) const
{
    for (const QPointer<DebugClient>& client : clients) {
        if (!client)
            continue;
        // The client is the context object, so one destroyed before its turn is not called.
        QMetaObject::invokeMethod(
            client.get(), [client, message] { client->send(message); }, Qt::QueuedConnection);
    }
}

} // namespace tavrin
