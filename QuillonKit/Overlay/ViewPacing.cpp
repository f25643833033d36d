#include "QuillonKit/Overlay/ViewPacing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <coroutine>
#include <utility>
#include <vector>

namespace tavrin::quillon {

namespace {

// A pause on a timer of its own. The pauses that wait on the main thread when the application
// ends, end with it, as their timers would have fired later: what waited finds its owner gone and
// finishes, instead of staying parked in a frame that nothing frees.
class SystemPause {
public:
    explicit SystemPause(std::chrono::milliseconds length) : m_length(length) {}
    SystemPause(const SystemPause&) = delete;
    SystemPause& operator=(const SystemPause&) = delete;
    ~SystemPause() { forget(); }

    // What the pausing coroutine awaits; the pause itself stays where it was made.
    struct Wait {
        SystemPause* pause;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiter) { pause->start(waiter); }
        void await_resume() const noexcept {}
    };
    Wait wait() { return Wait{this}; }

    static void endAll()
    {
        for (SystemPause* pause : std::exchange(waiting(), {}))
            pause->end();
    }

private:
    void start(std::coroutine_handle<> waiter)
    {
        m_waiter = waiter;
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { end(); });
        m_timer.start(m_length);
        if (QCoreApplication* application = QCoreApplication::instance();
            application && application->thread() == QThread::currentThread()) {
            static const bool endsWithTheApplication = [] {
                qAddPostRoutine(&SystemPause::endAll);
                return true;
            }();
            Q_UNUSED(endsWithTheApplication);
            waiting().push_back(this);
            m_listed = true;
        }
    }
    static std::vector<SystemPause*>& waiting()
    {
        static std::vector<SystemPause*> pauses;
        return pauses;
    }
    // Only the main thread's pauses are listed, so only they touch the list.
    void forget()
    {
        if (std::exchange(m_listed, false))
            std::erase(waiting(), this);
    }
    void end()
    {
        m_timer.stop();
        forget();
        if (const std::coroutine_handle<> waiter = std::exchange(m_waiter, {}))
            waiter.resume();
    }

    std::chrono::milliseconds m_length;
    QTimer m_timer;
    std::coroutine_handle<> m_waiter;
    bool m_listed = false;
};

QCoro::Task<> sleep(std::chrono::milliseconds length)
{
    SystemPause pause(length);
    SystemPause::Wait waiting = pause.wait();
    co_await waiting;
}

} // namespace

void ViewPacing::endWaitingPauses()
{
    SystemPause::endAll();
}

ViewPacing ViewPacing::system()
{
    ViewPacing pacing;
    pacing.now = [] {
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
