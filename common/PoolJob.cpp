#include "common/PoolJob.h"

#include "common/ThreadHandOff.h"

namespace tavrin {

PoolJob::PoolJob(std::function<void()> work) : m_work(std::move(work))
{
}

// Also reached without run(), when the pool drops a job still queued.
PoolJob::~PoolJob()
{
    threadHandOff::acquired(this);
}

void PoolJob::start(QThreadPool& pool, std::function<void()> work)
{
    auto* job = new PoolJob(std::move(work));
    threadHandOff::released(job);
    pool.start(job);
}

void PoolJob::run()
{
    threadHandOff::acquired(this);
    m_work();
}

} // namespace tavrin
