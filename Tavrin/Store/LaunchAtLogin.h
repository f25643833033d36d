#pragma once

// Open at login, over the store's configuration: the choice is kept there and the desktop's
// login item is brought in line with it. A release build registers itself the first time (the
// user never chose) and otherwise adopts what the desktop's session settings say; other builds
// leave both alone. It holds nothing of its own: make one where it is needed.

#include "common/Result.h"

namespace tavrin {

class WibbeltStore;

class LaunchAtLogin final {
public:
    explicit LaunchAtLogin(WibbeltStore& store) : m_store(store) {}

    // At launch, and with each scheduling of the daily check.
    void syncAtLaunch();
    // The settings switch: stores the choice, then brings the login item in line; a failure says why.
    Result<void> set(bool wanted);
    // What the settings switch shows.
    bool shown() const;

private:
    WibbeltStore& m_store;
};

} // namespace tavrin
