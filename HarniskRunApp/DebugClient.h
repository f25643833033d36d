#pragma once

// One connected debug client, as the transport that accepted it presents it to the kit.

#include <QByteArray>

namespace tavrin::runapp {

class DebugClient {
public:
    virtual ~DebugClient() = default;
    // Sends one text message unless the client is closed; failures stay with the transport.
    virtual void send(const QByteArray& message) = 0;
};

} // namespace tavrin::runapp
