#pragma once

// A flag that, once set, stays set: `co_await latch.wait()` goes straight on when it is set and
// otherwise parks until `set()`; parked callers go on in arrival order. Kit thread only.

#include "QuillonKit/Outbox/ArrivalQueue.h"

namespace tavrin::quillon {

class ReadyLatch final {
public:
    explicit ReadyLatch(CoroutineThread& thread) : m_queue(thread) {}

    bool isSet() const { return m_set; }
    void set()
    {
        if (m_set)
            return;
        m_set = true;
        m_queue.releaseAll();
    }

    struct Wait {
        ReadyLatch* latch;
        bool await_ready() const noexcept { return latch->m_set; }
        void await_suspend(std::coroutine_handle<> waiter) const { latch->m_queue.park(waiter); }
        void await_resume() const noexcept {}
    };
    Wait wait() { return Wait{this}; }

private:
    bool m_set = false;
    ArrivalQueue m_queue;
};

} // namespace tavrin::quillon
