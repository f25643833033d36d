#include "common/PoolJob.h"

#include "common/ThreadHandOff.h"

namespace tavrin {

PoolJob::PoolJob(std::function<void()> work, std::function<void()> dropped)
    : m_work(std::move(work)), m_dropped(std::move(dropped))
{
}

// Also reached without run(), when the pool drops a job still queued.
PoolJob::~PoolJob()
{
    threadHandOff::acquired(this);
    if (!m_ran && m_dropped)
        m_dropped();
}

void PoolJob::start(QThreadPool& pool, std::function<void()> work, std::function<void()> dropped)
{
    auto* job = new PoolJob(std::move(work), std::move(dropped));
    threadHandOff::released(job);
    pool.start(job);
}

void PoolJob::run()
{
    threadHandOff::acquired(this);
    m_ran = true;
    m_work();
}

} // namespace tavrin
