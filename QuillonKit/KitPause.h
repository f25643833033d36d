#pragma once

// The kit's waits that must end when the kit is released: a pause on the system's clock that a
// stop ends early, and a wait for work bounded by a pause. A released kit's thread may end soon
// after; a wait that nothing resumes then would keep its coroutine frames, and the kit they hold,
// for good.

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <stop_token>

namespace tavrin::quillon::kitPause {

using Pause = std::function<QCoro::Task<>(std::chrono::milliseconds, std::stop_token)>;

// A timer on the calling thread's event loop for `length`; ends at once when `stop` is requested,
// before or while it waits. The calling thread's loop must run.
QCoro::Task<> onSystemClock(std::chrono::milliseconds length, std::stop_token stop);

// Ends when `work` has ended (true) or when `pause` has waited `limit` (false), whichever comes
// first; the other is left to end on its own, except that the pause is stopped. What `work`
// throws is dropped. Kit thread only.
QCoro::Task<bool> endsWithin(QCoro::Task<> work, std::chrono::milliseconds limit, Pause pause,
                             std::stop_token stop = {});

} // namespace tavrin::quillon::kitPause
