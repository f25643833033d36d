#pragma once

// A thread of its own running a Qt event loop, for objects that need a loop and must all live
// on one thread (a QNetworkAccessManager and its replies, the keychain's jobs). Blocking callers
// post work to it and wait for the answer the work hands back.
// The thread ends when the application object is destroyed (after it, the loop may no longer
// wake) or with this object, whichever comes first; work posted after that never runs.

#include "common/CallTarget.h"

#include <QDeadlineTimer>
#include <QString>
#include <QThread>

#include <cstddef>
#include <functional>
#include <optional>

namespace tavrin {

class EventLoopThread final {
public:
    explicit EventLoopThread(const QString& name);
    ~EventLoopThread();
    EventLoopThread(const EventLoopThread&) = delete;
    EventLoopThread& operator=(const EventLoopThread&) = delete;

    // Queues `work` to run on the thread and returns at once. Safe from any thread.
    void post(std::function<void()> work);
    bool isCurrent() const;
    // For coroutines that hop onto the loop (common/ThreadHop.h).
    QThread* thread() { return &m_thread; }

    // Waits until every running loop thread has run what was posted to it before this call, or
    // `deadline` has passed: how many threads it waited for (each ran one call of its own), none
    // when one did not get there in time. The end of the program's last deliveries: a coroutine
    // resumed there hops on to the GUI thread before the GUI thread's last delivery.
    static std::optional<std::size_t> settleAll(QDeadlineTimer deadline);

private:
    void stop();
    static void stopAll();

    QThread m_thread;
    CallTarget m_context; // lives on the thread; destroyed after the thread has ended
};

} // namespace tavrin
