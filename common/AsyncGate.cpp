/*
 * Guards the permit count and the queue with one mutex; each waiter lives on the stack of its
 * blocked enter(), so leave() takes it off the queue before waking it.
 */
#include "common/AsyncGate.h"

namespace tavrin {

AsyncGate::AsyncGate(int permits) : m_free(permits)
{
}

void AsyncGate::enter()
{
    std::unique_lock lock(m_mutex);
    if (m_free > 0) {
        --m_free;
        return;
    }
    Waiter self;
    m_waiting.push_back(&self);
    self.wake.wait(lock, [&] { return self.admitted; });
}

void AsyncGate::leave()
{
    std::lock_guard lock(m_mutex);
    if (m_waiting.empty()) {
        ++m_free;
        return;
    }
    // The permit passes straight to the oldest waiter, so later arrivals cannot overtake it.
    Waiter* next = m_waiting.front();
    m_waiting.pop_front();
    next->admitted = true;
    // Notified with the mutex still held, so the waiter cannot return and destroy its condition
    // variable during this call.
    next->wake.notify_one();
}

int AsyncGate::freePermits() const
{
    std::lock_guard lock(m_mutex);
    return m_free;
}

int AsyncGate::waitingCount() const
{
    std::lock_guard lock(m_mutex);
    return int(m_waiting.size());
}

} // namespace tavrin
