#pragma once

// Pacing for models that count time: every pause waits until the test lets one beat pass, which
// resumes the waiting pauses at once, inside beat(); the clock moves by the length of each. The
// test's handle is the only owner: when it goes, the pauses still waiting end, as a timer fires
// after its owner has gone, and what they held runs to its end instead of waiting for ever.

#include "QuillonKit/Overlay/ViewPacing.h"

#include <coroutine>
#include <memory>
#include <vector>

namespace tavrin::quillon::kittest {

struct Beats {
    qint64 now = 0;
    std::vector<std::coroutine_handle<>> waiting;

    ~Beats() { beat(); }
    void beat()
    {
        std::vector<std::coroutine_handle<>> ready;
        ready.swap(waiting);
        for (std::coroutine_handle<> pause : ready)
            pause.resume();
    }
};

// Passes at once when the beats are gone.
struct NextBeat {
    Beats* beats;
    bool await_ready() const noexcept { return beats == nullptr; }
    void await_suspend(std::coroutine_handle<> pause) { beats->waiting.push_back(pause); }
    void await_resume() const noexcept {}
};

inline QCoro::Task<> beatPause(std::weak_ptr<Beats> held, std::chrono::milliseconds length)
{
    NextBeat next{held.lock().get()};
    co_await next;
    if (const std::shared_ptr<Beats> beats = held.lock())
        beats->now += length.count();
}

inline ViewPacing tickedPacing(const std::shared_ptr<Beats>& beats)
{
    ViewPacing pacing;
    const std::weak_ptr<Beats> held = beats;
    pacing.now = [held] {
        const std::shared_ptr<Beats> beats = held.lock();
        return beats ? beats->now : qint64(0);
    };
    pacing.pause = [held](std::chrono::milliseconds length) { return beatPause(held, length); };
    return pacing;
}

} // namespace tavrin::quillon::kittest
