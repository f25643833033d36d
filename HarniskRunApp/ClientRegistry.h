#pragma once

// The debug clients connected to the kit's debug server. Lives on the GUI thread: clients are
// added, removed and broadcast to there.

#include "HarniskRunApp/DebugClient.h"

#include <QByteArray>
#include <QUuid>

#include <map>
#include <memory>

namespace tavrin::runapp {

class ClientRegistry final {
public:
    ClientRegistry() = default;
    ClientRegistry(const ClientRegistry&) = delete;
    ClientRegistry& operator=(const ClientRegistry&) = delete;

    void add(const QUuid& id, std::shared_ptr<DebugClient> client);
    void remove(const QUuid& id);
    bool isEmpty() const { return m_clients.empty(); }

    // Queues one send of `message` to every client and returns at once.
    void broadcast(const QByteArray& message) const;

private:
    std::map<QUuid, std::shared_ptr<DebugClient>> m_clients;
};

} // namespace tavrin::runapp
