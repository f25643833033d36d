#pragma once

// Where the connectivity watch learns whether the network is usable: the system's network
// information in the kit, a scripted source in tests.

#include <functional>

namespace tavrin::quillon {

class ConnectivitySource {
public:
    virtual ~ConnectivitySource() = default;

    // From now on `onUpdate` hears every reading: true when the network is usable. It may be
    // called on any thread.
    virtual void start(std::function<void(bool usable)> onUpdate) = 0;
    // No reading after this returns.
    virtual void stop() = 0;
};

} // namespace tavrin::quillon
