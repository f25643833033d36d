/*
 * Moves both callbacks into a PoolJob started on the pool that ioThreadPool() returns.
 */
#include "common/RunOnIoPool.h"

#include "common/IoThreadPool.h"
#include "common/PoolJob.h"

namespace tavrin {

void startOnIoPool(std::function<void()> work, std::function<void()> dropped)
{
    PoolJob::start(ioThreadPool(), std::move(work), std::move(dropped));
}

} // namespace tavrin
