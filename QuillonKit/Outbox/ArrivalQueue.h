#pragma once

// Coroutines parked on the kit's thread until something they wait for happens; released in the
// order in which they arrived, each resumed from the thread's event loop (never from inside the
// call that releases them, so that the releaser finishes its step first).

#include "common/CoroutineThread.h"

#include <coroutine>
#include <vector>

namespace tavrin::quillon {

class ArrivalQueue final {
public:
    explicit ArrivalQueue(CoroutineThread& thread) : m_thread(&thread) {}

    void park(std::coroutine_handle<> waiter) { m_waiting.push_back(waiter); }
    // Takes every parked coroutine, leaving none, and resumes them first come first served.
    void releaseAll()
    {
        std::vector<std::coroutine_handle<>> waiting;
        waiting.swap(m_waiting);
        for (std::coroutine_handle<> waiter : waiting)
            m_thread->post([waiter] { waiter.resume(); });
    }
    bool empty() const { return m_waiting.empty(); }

private:
    CoroutineThread* m_thread;
    std::vector<std::coroutine_handle<>> m_waiting;
};

} // namespace tavrin::quillon
