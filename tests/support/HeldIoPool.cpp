#include "tests/support/HeldIoPool.h"

#include "common/IoThreadPool.h"
#include "common/RunOnIoPool.h"

#include <future>
#include <stdexcept>

namespace tavrin::test {

HeldIoPool::HeldIoPool() : m_maxThreads(ioThreadPool().maxThreadCount())
{
    // One thread, taken by a job that waits at the gate: every later job queues behind it.
    QThreadPool& pool = ioThreadPool();
    pool.setMaxThreadCount(1);
    // Handed over through the program's own pool door and a standard promise, which the thread
    // sanitizer follows (QThreadPool::start and QSemaphore hand over through Qt's unseen locks).
    auto started = std::make_shared<std::promise<void>>();
    std::future<void> taken = started->get_future();
    startOnIoPool([gate = m_gate, started] {
        started->set_value();
        try {
            gate->pass();
        } catch (const std::runtime_error&) {
            // Held past the gate's time: the jobs behind it go on.
        }
    });
    taken.wait();
    m_held = true;
}

HeldIoPool::~HeldIoPool()
{
    release();
}

void HeldIoPool::release()
{
    if (!m_held)
        return;
    m_held = false;
    ioThreadPool().setMaxThreadCount(m_maxThreads);
    m_gate->open();
}

} // namespace tavrin::test
