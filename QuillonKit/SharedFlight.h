#pragma once

// One operation in flight whose outcome every caller shares: the first caller runs it, the ones
// that come while it runs park here and get the same value or the same exception, in arrival
// order. Held through a shared pointer by the actor while the operation runs. Kit thread only.

#include "QuillonKit/Outbox/ArrivalQueue.h"

#include <exception>
#include <optional>

namespace tavrin::quillon {

template <typename T>
class SharedFlight final {
public:
    explicit SharedFlight(CoroutineThread& thread) : m_queue(thread) {}

    void finish(T value)
    {
        m_value = std::move(value);
        m_done = true;
        m_queue.releaseAll();
    }
    void fail(std::exception_ptr error)
    {
        m_error = std::move(error);
        m_done = true;
        m_queue.releaseAll();
    }

    struct Wait {
        SharedFlight* flight;
        bool await_ready() const noexcept { return flight->m_done; }
        void await_suspend(std::coroutine_handle<> waiter) const { flight->m_queue.park(waiter); }
        T await_resume() const
        {
            if (flight->m_error)
                std::rethrow_exception(flight->m_error);
            return *flight->m_value;
        }
    };
    // Keep the flight alive (its shared pointer) until the wait has resumed.
    Wait wait() { return Wait{this}; }

private:
    bool m_done = false;
    std::optional<T> m_value;
    std::exception_ptr m_error;
    ArrivalQueue m_queue;
};

} // namespace tavrin::quillon
