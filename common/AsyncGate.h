#pragma once

// A counting gate: at most `permits` holders at once; callers that find none free wait and
// are admitted strictly in arrival order, each handed the permit of the holder that leaves.

#include <condition_variable>
#include <deque>
#include <mutex>

namespace tavrin {

class AsyncGate {
public:
    explicit AsyncGate(int permits);
    AsyncGate(const AsyncGate&) = delete;
    AsyncGate& operator=(const AsyncGate&) = delete;

    // Blocks until the caller holds one permit. Not cancellable.
    void enter();
    // Gives one permit back; exactly once per completed enter().
    void leave();

    int freePermits() const;
    int waitingCount() const;

    // Holds one permit for its lifetime.
    class Permit {
    public:
        explicit Permit(AsyncGate& gate) : m_gate(gate) { m_gate.enter(); }
        ~Permit() { m_gate.leave(); }
        Permit(const Permit&) = delete;
        Permit& operator=(const Permit&) = delete;

    private:
        AsyncGate& m_gate;
    };

private:
    struct Waiter {
        bool admitted = false;
        std::condition_variable wake;
    };

    mutable std::mutex m_mutex;
    int m_free;
    std::deque<Waiter*> m_waiting; // oldest first; while not empty, m_free is 0
};

} // namespace tavrin
