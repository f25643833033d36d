#pragma once

// The connected debug clients by id. A broadcast returns at once and delivers the message to
// every client that is not closed, one send per client on the event loop. Used on the GUI thread
// only.

#include <QByteArray>
#include <QHash>
#include <QPointer>
#include <QUuid>

namespace tavrin {

class DebugClient;

class ClientRegistry final {
public:
    QHash<QUuid, QPointer<DebugClient>> clients;

    void broadcast(const QByteArray& message) const;
};

} // namespace tavrin
