#pragma once

// The system's view of the network through QNetworkInformation's reachability: online is usable,
// anything else (disconnected, local or site only, unknown) is an outage. Without a backend on the
// machine no reading ever comes (logged once); the kit's 30-second drainer still runs then.

#include "QuillonKit/ConnectivitySource.h"

#include <QMetaObject>

namespace tavrin::quillon {

class NetworkInformationSource final : public ConnectivitySource {
public:
    NetworkInformationSource() = default;
    ~NetworkInformationSource() override;
    NetworkInformationSource(const NetworkInformationSource&) = delete;
    NetworkInformationSource& operator=(const NetworkInformationSource&) = delete;

    // Call on a thread with an event loop (the readings arrive there).
    void start(std::function<void(bool usable)> onUpdate) override;
    void stop() override;

private:
    QMetaObject::Connection m_connection;
};

} // namespace tavrin::quillon
