/*
 * Fills a ViewPacing with a monotonic clock and a pause that suspends the awaiting coroutine
 * without blocking its thread.
 */
#include "QuillonKit/ViewPacing.h"

#include <QCoro/QCoroTimer>
#include <QElapsedTimer>

namespace tavrin::quillon {

namespace {
QCoro::Task<> sleep(std::chrono::milliseconds length)
{
    co_await QCoro::sleepFor(length);
}
} // namespace

ViewPacing ViewPacing::system()
{
    ViewPacing pacing;
    pacing.now = [] {
        // Started once, by the first reading, so all system pacings share one scale.
        static const QElapsedTimer started = [] {
            QElapsedTimer timer;
            timer.start();
            return timer;
        }();
        return started.elapsed();
    };
    pacing.pause = [](std::chrono::milliseconds length) { return sleep(length); };
    return pacing;
}

} // namespace tavrin::quillon
