/*
 * Passes lines between threads under one mutex: a writer sleeps on m_room while the queue is full,
 * and the taker polls. Closing is final for writers, but not for lines already queued.
 */
#include "keypad-helper/src/LineQueue.h"

namespace tavrin::keypad {

bool LineQueue::put(QByteArray line)
{
    std::unique_lock lock(m_mutex);
    // Closing must end this wait too, or a writer blocked on a full queue would sleep for ever.
    m_room.wait(lock, [this] { return m_closed || m_lines.size() < capacity; });
    if (m_closed)
        return false;
    m_lines.push_back(std::move(line));
    return true;
}

void LineQueue::close()
{
    {
        const std::lock_guard lock(m_mutex);
        m_closed = true;
    }
    m_room.notify_all();
}

void LineQueue::fail(const QString& reason)
{
    {
        const std::lock_guard lock(m_mutex);
        if (!m_closed)
            m_failure = reason.toUtf8();
    }
    // Called after the lock is released, since close() takes the same non-recursive mutex.
    close();
}

bool LineQueue::ready()
{
    const std::lock_guard lock(m_mutex);
    return m_closed || !m_lines.empty();
}

LineQueue::Taken LineQueue::tryTake()
{
    Taken taken;
    {
        const std::lock_guard lock(m_mutex);
        // Tested before m_closed, because a failed queue is closed as well.
        if (m_lines.empty() && m_failure)
            return {State::Failed, *m_failure};
        if (m_lines.empty())
            return {m_closed ? State::Closed : State::Empty, {}};
        taken = {State::Line, std::move(m_lines.front())};
        m_lines.pop_front();
    }
    m_room.notify_all();
    return taken;
}

} // namespace tavrin::keypad
