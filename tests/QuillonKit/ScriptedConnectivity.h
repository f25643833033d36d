#pragma once

// Network readings handed in by the test, as the system's network information would give them.
// The watch may start on another thread than the one the test speaks on.

#include "QuillonKit/ConnectivitySource.h"

#include <mutex>

namespace tavrin::quillon::kittest {

class ScriptedConnectivity final : public ConnectivitySource {
public:
    void start(std::function<void(bool)> onUpdate) override
    {
        std::lock_guard lock(m_mutex);
        m_onUpdate = std::move(onUpdate);
    }
    void stop() override
    {
        std::lock_guard lock(m_mutex);
        m_stopped = true;
    }
    // Heard by the watch once it has started; lost before that.
    void reading(bool usable)
    {
        std::function<void(bool)> onUpdate;
        {
            std::lock_guard lock(m_mutex);
            onUpdate = m_onUpdate;
        }
        if (onUpdate)
            onUpdate(usable);
    }
    bool started() const
    {
        std::lock_guard lock(m_mutex);
        return bool(m_onUpdate);
    }
    bool stopped() const
    {
        std::lock_guard lock(m_mutex);
        return m_stopped;
    }

private:
    mutable std::mutex m_mutex;
    std::function<void(bool)> m_onUpdate;
    bool m_stopped = false;
};

} // namespace tavrin::quillon::kittest
