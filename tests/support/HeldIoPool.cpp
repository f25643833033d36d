#include "tests/support/HeldIoPool.h"

#include "common/IoThreadPool.h"

#include <QSemaphore>

#include <stdexcept>

namespace tavrin::test {

HeldIoPool::HeldIoPool() : m_maxThreads(ioThreadPool().maxThreadCount())
{
    // One thread, taken by a job that waits at the gate: every later job queues behind it.
    QThreadPool& pool = ioThreadPool();
    pool.setMaxThreadCount(1);
    auto started = std::make_shared<QSemaphore>();
    pool.start([gate = m_gate, started] {
        started->release();
        try {
            gate->pass();
        } catch (const std::runtime_error&) {
            // Held past the gate's time: the jobs behind it go on.
        }
    });
    started->acquire();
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
