/*
 * Runs m_work on a pthread that holds a pointer to this object, so the destructor joins before the
 * members go.
 */
#include "common/RunnerThread.h"

#include <system_error>

namespace tavrin {

RunnerThread::RunnerThread(std::function<void()> work) : m_work(std::move(work))
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, stackSize);
    const int error = pthread_create(&m_thread, &attributes, &RunnerThread::entry, this);
    pthread_attr_destroy(&attributes);
    // pthread_create returns its error code instead of setting errno.
    if (error != 0)
        throw std::system_error(error, std::generic_category(), "pthread_create");
    m_joinable = true;
}

RunnerThread::~RunnerThread()
{
    join();
}

void RunnerThread::join()
{
    // Joining a pthread twice is undefined, so later calls return here.
    if (!m_joinable)
        return;
    pthread_join(m_thread, nullptr);
    m_joinable = false;
}

void* RunnerThread::entry(void* self)
{
    static_cast<RunnerThread*>(self)->m_work();
    return nullptr;
}

} // namespace tavrin
