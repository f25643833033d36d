/*
 * Runs posted work on a dedicated Qt event loop and keeps a mutex-guarded set of the live loops.
 * The set lets one call wait for all their queues, or stop them all when the application object
 * goes. Posted work passes through a context object that lives on the loop's thread.
 */
#include "common/EventLoopThread.h"

#include "common/ThreadHandOff.h"

#include <QCoreApplication>

#include <algorithm>
#include <memory>
#include <mutex>
#include <semaphore>
#include <set>
#include <vector>

namespace tavrin {

namespace {

std::mutex& runningMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::set<EventLoopThread*>& running()
{
    static std::set<EventLoopThread*> threads;
    return threads;
}

} // namespace

EventLoopThread::EventLoopThread(const QString& name)
{
    m_thread.setObjectName(name);
    m_context.moveToThread(&m_thread);
    // QThread::wait() joins through Qt's own wait condition, which ThreadSanitizer cannot see:
    // the thread's last act hands everything it did over to whoever waited for its end.
    QObject::connect(
        &m_thread, &QThread::finished, &m_context, [this] { threadHandOff::released(this); }, Qt::DirectConnection);
    m_thread.start();
    std::lock_guard lock(runningMutex());
    // An empty set may recur after earlier loops have gone, registering the routine again; a
    // further run finds the set empty and does nothing.
    if (running().empty())
        qAddPostRoutine(&EventLoopThread::stopAll);
    running().insert(this);
}

EventLoopThread::~EventLoopThread()
{
    {
        std::lock_guard lock(runningMutex());
        // Leaves the set before stopping, so settleAll cannot post to a loop that is being
        // destroyed.
        running().erase(this);
    }
    stop();
}

void EventLoopThread::post(std::function<void()> work)
{
    m_context.post(std::move(work));
}

bool EventLoopThread::isCurrent() const
{
    return QThread::currentThread() == &m_thread;
}

// May run twice, from stopAll and then the destructor: quitting and joining a finished thread
// returns at once.
void EventLoopThread::stop()
{
    m_thread.quit();
    m_thread.wait();
    threadHandOff::acquired(this);
}

std::optional<std::size_t> EventLoopThread::settleAll(QDeadlineTimer deadline)
{
    std::vector<std::shared_ptr<std::binary_semaphore>> marks;
    {
        std::lock_guard lock(runningMutex());
        for (EventLoopThread* thread : running()) {
            // Shared with the posted call, which may still run after this function has timed out
            // and returned.
            auto reached = std::make_shared<std::binary_semaphore>(0);
            thread->post([reached] { reached->release(); });
            marks.push_back(std::move(reached));
        }
    }
    // The threads share one deadline: if the first takes 300 ms of 1000, the others have 700 left.
    const bool reached = std::all_of(marks.begin(), marks.end(), [&deadline](const auto& mark) {
        return mark->try_acquire_for(deadline.remainingTimeAsDuration());
    });
    // With no loops running this is 0, not an absent value.
    return reached ? std::optional(marks.size()) : std::nullopt;
}

void EventLoopThread::stopAll()
{
    std::lock_guard lock(runningMutex());
    for (EventLoopThread* thread : running())
        thread->stop();
    running().clear();
}

} // namespace tavrin
