/*
 * Counts a repeating timer down from `passes` and emits pass() on each tick.
 */
#include "Tavrin/Usage/ReplyWatch.h"

namespace tavrin {

ReplyWatch::ReplyWatch(std::chrono::milliseconds interval, QObject* parent) : QObject(parent)
{
    m_timer.setInterval(interval);
    connect(&m_timer, &QTimer::timeout, this, &ReplyWatch::tick);
}

void ReplyWatch::start()
{
    m_left = passes;
    m_timer.start();
}

void ReplyWatch::tick()
{
    // Stopped before the signal, so a directly connected slot that calls start() in the last pass
    // keeps the timer running.
    if (--m_left <= 0)
        m_timer.stop();
    Q_EMIT pass();
}

} // namespace tavrin
