#pragma once

// What the kit keeps of a debug server: its port and name and the registry of its clients. The
// listener and the request side belong to the transport that installs a server in the facade
// (HarniskRunApp::installDebugServer); the kit starts none itself.

#include "HarniskRunApp/ClientRegistry.h"

#include <QDateTime>
#include <QString>

namespace tavrin::runapp {

class DebugServer final {
public:
    DebugServer(quint16 port, QString serviceName);
    DebugServer(const DebugServer&) = delete;
    DebugServer& operator=(const DebugServer&) = delete;

    quint16 port() const { return m_port; }
    const QString& serviceName() const { return m_serviceName; }
    const QDateTime& startTime() const { return m_startTime; }
    ClientRegistry& clientRegistry() { return m_clientRegistry; }

private:
    const quint16 m_port;
    const QString m_serviceName;
    const QDateTime m_startTime;
    ClientRegistry m_clientRegistry;
};

} // namespace tavrin::runapp
