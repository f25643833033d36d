#pragma once

// Pacing for models that count time: every pause waits until the test lets one beat pass, which
// resumes the waiting pauses at once, inside beat(); the clock moves by the length of each.

#include "QuillonKit/ViewPacing.h"

#include <coroutine>
#include <memory>
#include <vector>

namespace tavrin::quillon::kittest {

struct Beats {
    qint64 now = 0;
    std::vector<std::coroutine_handle<>> waiting;

    void beat()
    {
        std::vector<std::coroutine_handle<>> ready;
        ready.swap(waiting);
        for (std::coroutine_handle<> pause : ready)
            pause.resume();
    }
};

struct NextBeat {
    Beats* beats;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> pause) { beats->waiting.push_back(pause); }
    void await_resume() const noexcept {}
};

inline QCoro::Task<> beatPause(std::shared_ptr<Beats> beats, std::chrono::milliseconds length)
{
    co_await NextBeat{beats.get()};
    beats->now += length.count();
}

inline ViewPacing tickedPacing(const std::shared_ptr<Beats>& beats)
{
    ViewPacing pacing;
    pacing.now = [beats] { return beats->now; };
    pacing.pause = [beats](std::chrono::milliseconds length) { return beatPause(beats, length); };
    return pacing;
}

} // namespace tavrin::quillon::kittest
