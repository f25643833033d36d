#pragma once

// A gate the test opens from the GUI thread while jobs wait at it on the pool.

#include "common/Cancelled.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <stop_token>

namespace tavrin::test {

class JobGate final {
public:
    void open()
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    // Waits until opened or stopped; throws Cancelled on a stop, as a blocking engine does. A gate
    // left shut for 30 s fails the job otherwise, so a stop that never arrived is no cancellation.
    void pass(std::stop_token stop = {})
    {
        std::unique_lock lock(m_mutex);
        if (m_changed.wait_for(lock, stop, std::chrono::seconds(30), [this] { return m_open; }))
            return;
        if (stop.stop_requested())
            throw Cancelled();
        throw std::runtime_error("the gate stayed shut");
    }

private:
    std::mutex m_mutex;
    std::condition_variable_any m_changed;
    bool m_open = false;
};

} // namespace tavrin::test
