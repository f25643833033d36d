/*
 * Provides waits that a stop can cut short. endsWithin races two detached coroutines, the work and
 * a pause, over one shared latch: the first to finish sets it, and the waiter then stops the pause
 * and reads whether the work had ended.
 */
#include "QuillonKit/KitPause.h"

#include "QuillonKit/KitThread.h"
#include "QuillonKit/ReadyLatch.h"

#include <QCoro/QCoroTimer>
#include <QTimer>

#include <memory>

namespace tavrin::quillon::kitPause {

QCoro::Task<> onSystemClock(std::chrono::milliseconds length, std::stop_token stop)
{
    if (stop.stop_requested())
        co_return;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setInterval(length);
    // The stop may come on another thread: the timer is brought forward on its own, and not at
    // all once the pause has ended and the timer is gone.
    const std::stop_callback onStop(stop, [&timer] {
        QMetaObject::invokeMethod(
            &timer, [&timer] { timer.start(0); }, Qt::QueuedConnection);
    });
    // A stop requested just before this line has only queued its start(0), which runs after this
    // start and so still shortens the wait.
    timer.start();
    co_await timer;
}

QCoro::Task<bool> endsWithin(QCoro::Task<> work, std::chrono::milliseconds limit, Pause pause, std::stop_token stop)
{
    // Latch and flag are shared because the slower coroutine outlives this frame and still writes
    // to them.
    const auto either = std::make_shared<ReadyLatch>(kitThread());
    const auto ended = std::make_shared<bool>(false);
    std::stop_source clock;
    const std::stop_callback forward(stop, [&clock] { clock.request_stop(); });
    // Both lambdas take their values as parameters, not captures: the closure is gone after this
    // statement, while parameters live on in the coroutine's own frame.
    [](QCoro::Task<> work, std::shared_ptr<ReadyLatch> done, std::shared_ptr<bool> ended) -> QCoro::Task<> {
        try {
            co_await work;
        } catch (...) {
        }
        *ended = true;
        done->set();
    }(std::move(work), either, ended);
    [](std::chrono::milliseconds limit, Pause pause, std::stop_token token,
       std::shared_ptr<ReadyLatch> done) -> QCoro::Task<> {
        auto wait = pause(limit, std::move(token));
        co_await wait;
        done->set();
    }(limit, std::move(pause), clock.get_token(), either);
    co_await either->wait();
    clock.request_stop();
    // Work that ended after the limit, but before this coroutine resumed, still counts as true.
    co_return *ended;
}

} // namespace tavrin::quillon::kitPause
