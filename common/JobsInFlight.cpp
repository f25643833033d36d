/*
 * Keeps a count, shared with the jobs' holds, whose lock also guards the wait, so the last hold to
 * go wakes the owner.
 */
#include "common/JobsInFlight.h"

namespace tavrin {

JobsInFlight::JobsInFlight() : m_count(std::make_shared<Count>())
{
}

void JobsInFlight::waitUntilNoneLeft()
{
    std::unique_lock held(m_count->lock);
    m_count->ended.wait(held, [this] { return m_count->left == 0; });
}

JobsInFlight::Hold::Hold(std::shared_ptr<Count> count) : m_count(std::move(count))
{
    const std::lock_guard held(m_count->lock);
    ++m_count->left;
}

JobsInFlight::Hold::~Hold()
{
    // Moving a job leaves an emptied hold, which must not count down.
    if (!m_count)
        return; // moved from
    const std::lock_guard held(m_count->lock);
    if (--m_count->left == 0)
        m_count->ended.notify_all();
}

} // namespace tavrin
