/*
 * Keeps pending callbacks in a map sorted by deadline and runs them one after another on a single
 * detached thread. Scheduling adds an entry and wakes that thread, which otherwise sleeps until
 * the earliest deadline; cancelling finds the entry again through its ticket. Both maps describe
 * the same entries, so they change together under one mutex.
 */
#include "common/DelayedWork.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace tavrin::delayedWork {
namespace {

using Clock = std::chrono::steady_clock;

// Entries ordered by deadline, then by ticket so that equal deadlines keep their order.
class Timers {
public:
    Timers()
    {
        std::thread([this] { runLoop(); }).detach();
    }

    Ticket add(Clock::time_point deadline, std::function<void()> work)
    {
        std::lock_guard lock(m_mutex);
        const Ticket ticket = ++m_lastTicket;
        m_entries.emplace(Key{deadline, ticket}, std::move(work));
        m_deadlines.emplace(ticket, deadline);
        // The new entry may be due before the one being waited for: during a sleep of 500 ms, work
        // due in 100 ms needs the loop to look at the first entry again.
        m_changed.notify_one();
        return ticket;
    }

    void remove(Ticket ticket)
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_deadlines.find(ticket);
        // The work has already started or been cancelled, so there is nothing left to drop.
        if (found == m_deadlines.end())
            return;
        m_entries.erase(Key{found->second, ticket});
        m_deadlines.erase(found);
    }

private:
    using Key = std::pair<Clock::time_point, Ticket>;

    void runLoop()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            if (m_entries.empty()) {
                m_changed.wait(lock);
                continue;
            }
            const auto first = m_entries.begin();
            // A copy: a cancellation while waiting erases the entry and its key.
            const Clock::time_point deadline = first->first.first;
            if (Clock::now() < deadline) {
                // Waking proves nothing by itself: the deadline, a new entry or a spurious wake-up
                // can end the wait, so the loop starts over with whatever entry is first now.
                m_changed.wait_until(lock, deadline);
                continue;
            }
            auto work = std::move(first->second);
            // Goes before the erase below, which destroys the key this ticket is read from.
            m_deadlines.erase(first->first.second);
            m_entries.erase(first);
            // Work runs unlocked so that it may schedule or cancel without deadlocking.
            lock.unlock();
            work();
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<Key, std::function<void()>> m_entries;
    std::map<Ticket, Clock::time_point> m_deadlines;
    Ticket m_lastTicket = 0;
};

Timers& timers()
{
    // Never destroyed: the timer thread may outlive static destruction at exit.
    static Timers* shared = new Timers;
    return *shared;
}

} // namespace

Ticket schedule(std::chrono::milliseconds delay, std::function<void()> work)
{
    return timers().add(Clock::now() + delay, std::move(work));
}

void cancel(Ticket ticket)
{
    timers().remove(ticket);
}

} // namespace tavrin::delayedWork
