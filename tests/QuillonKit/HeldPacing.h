#pragma once

// Pacing whose pauses wait until the test lets them end: each pause is written down with its
// length and parks until release() ends every pause of that length that is waiting then. The
// test's handle is the only owner: when it goes, the pauses still parked end, as a timer fires
// after its owner has gone, and what they held runs to its end instead of waiting for ever.

#include "QuillonKit/Overlay/ViewPacing.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>

#include <coroutine>
#include <memory>
#include <utility>
#include <vector>

namespace tavrin::quillon::kittest {

class HeldClock final {
public:
    std::vector<qint64> started;
    std::vector<std::pair<quint64, qint64>> waiting;
    quint64 lastTicket = 0;

    HeldClock() = default;
    HeldClock(const HeldClock&) = delete;
    HeldClock& operator=(const HeldClock&) = delete;
    ~HeldClock() { wake(); }

    qsizetype waitingFor(qint64 length) const
    {
        return std::count_if(waiting.begin(), waiting.end(),
                             [length](const auto& pause) { return pause.second == length; });
    }
    // Ends the pauses of this length that wait now and lets what they held run on; answers how many.
    qsizetype release(qint64 length)
    {
        const auto before = waiting.size();
        std::erase_if(waiting, [length](const auto& pause) { return pause.second == length; });
        const qsizetype ended = qsizetype(before - waiting.size());
        wake();
        settle();
        return ended;
    }
    // Ends the oldest waiting pause of this length.
    void releaseOldest(qint64 length)
    {
        const auto oldest = std::find_if(waiting.begin(), waiting.end(),
                                         [length](const auto& pause) { return pause.second == length; });
        if (oldest != waiting.end())
            waiting.erase(oldest);
        wake();
        settle();
    }
    // Coroutines resume through queued calls: deliver them, and the ones they queue in turn.
    static void settle()
    {
        for (int round = 0; round < 20; ++round)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }
    bool isWaiting(quint64 ticket) const
    {
        return std::any_of(waiting.begin(), waiting.end(),
                           [ticket](const auto& pause) { return pause.first == ticket; });
    }

    // Parks a pause until its ticket no longer waits; passes at once when the clock is gone.
    struct Parking {
        HeldClock* clock;
        quint64 ticket;
        bool await_ready() const noexcept { return !clock || !clock->isWaiting(ticket); }
        void await_suspend(std::coroutine_handle<> pause) { clock->m_parked.push_back(pause); }
        void await_resume() const noexcept {}
    };

private:
    // Lets every parked pause look again; those still waiting park anew.
    void wake()
    {
        for (std::coroutine_handle<> pause : std::exchange(m_parked, {}))
            pause.resume();
    }

    std::vector<std::coroutine_handle<>> m_parked;
};

inline QCoro::Task<> heldPause(std::weak_ptr<HeldClock> held, std::chrono::milliseconds length)
{
    quint64 ticket = 0;
    if (const std::shared_ptr<HeldClock> clock = held.lock()) {
        ticket = ++clock->lastTicket;
        clock->started.push_back(length.count());
        clock->waiting.emplace_back(ticket, length.count());
    }
    for (;;) {
        HeldClock::Parking parking{held.lock().get(), ticket};
        if (parking.await_ready())
            co_return;
        co_await parking;
    }
}

inline ViewPacing heldPacing(const std::shared_ptr<HeldClock>& clock)
{
    ViewPacing pacing;
    pacing.now = [] { return qint64(0); };
    const std::weak_ptr<HeldClock> held = clock;
    pacing.pause = [held](std::chrono::milliseconds length) { return heldPause(held, length); };
    return pacing;
}

} // namespace tavrin::quillon::kittest
