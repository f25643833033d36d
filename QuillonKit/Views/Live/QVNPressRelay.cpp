#include "QuillonKit/Views/Live/QVNPressRelay.h"

#include <QCoreApplication>
#include <QTimer>

#include <coroutine>
#include <memory>
#include <utility>

namespace tavrin::quillon {

namespace {

// Where one press stands; shared by the queued press, its loop probe and the waiting action.
struct Progress {
    bool pressing = false;
    bool settled = false;
    std::coroutine_handle<> waiting;

    void settle()
    {
        if (settled)
            return;
        settled = true;
        if (const std::coroutine_handle<> action = std::exchange(waiting, {}))
            QTimer::singleShot(0, QCoreApplication::instance(), [action] { action.resume(); });
    }
};

struct Settled {
    std::shared_ptr<Progress> progress;

    bool await_ready() const noexcept { return progress->settled; }
    void await_suspend(std::coroutine_handle<> action) const noexcept { progress->waiting = action; }
    void await_resume() const noexcept {}
};

} // namespace

QCoro::Task<void> QVNPressRelay::pressFromLoop(std::function<void()> press)
{
    auto progress = std::make_shared<Progress>();
    QObject* loop = QCoreApplication::instance();
    QTimer::singleShot(0, loop, [progress, loop, press = std::move(press)] {
        progress->pressing = true;
        // Delivered while the press is still on the stack only by a loop the press runs itself.
        QTimer::singleShot(0, loop, [progress] {
            if (progress->pressing)
                progress->settle();
        });
        press();
        progress->pressing = false;
        progress->settle();
    });
    // Named: a temporary in a co_await is destroyed twice by some compilers.
    Settled settled{progress};
    co_await settled;
}

} // namespace tavrin::quillon
