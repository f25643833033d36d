#pragma once

// Calls back once each time the network comes back after an outage, so that the kit flushes its
// outbox at once instead of waiting for its drainer. It starts out counting the network as up:
// the first usable reading calls back only after a reading of an outage.

#include "QuillonKit/ConnectivitySource.h"

#include <functional>
#include <memory>
#include <mutex>

namespace tavrin::quillon {

class ConnectivityMonitor final {
public:
    ConnectivityMonitor(std::function<void()> onReconnect, std::shared_ptr<ConnectivitySource> source);
    ~ConnectivityMonitor();
    ConnectivityMonitor(const ConnectivityMonitor&) = delete;
    ConnectivityMonitor& operator=(const ConnectivityMonitor&) = delete;

    void start();
    void stop();

private:
    struct State {
        std::mutex mutex;
        bool wasUsable = true;
        bool stopped = false;
    };

    std::function<void()> m_onReconnect;
    std::shared_ptr<ConnectivitySource> m_source;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace tavrin::quillon
