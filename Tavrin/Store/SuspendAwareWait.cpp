/*
 * Holds the due moment on the boot-time clock and sleeps towards it in short steps. After each
 * step the remaining time is worked out afresh, and due() is emitted once none is left.
 */
#include "Tavrin/Store/SuspendAwareWait.h"

#include <algorithm>

#include <time.h>

namespace tavrin {

namespace {

constexpr std::chrono::milliseconds lookStep = std::chrono::seconds(60);

std::chrono::milliseconds bootClock()
{
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return std::chrono::seconds(now.tv_sec)
        + std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::nanoseconds(now.tv_nsec));
}

} // namespace

SuspendAwareWait::SuspendAwareWait(QObject* parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SuspendAwareWait::look);
}

void SuspendAwareWait::start(std::chrono::milliseconds duration)
{
    m_dueAt = bootClock() + duration;
    m_timer.start(std::min(duration, lookStep));
}

void SuspendAwareWait::look()
{
    const std::chrono::milliseconds left = m_dueAt - bootClock();
    if (left > std::chrono::milliseconds(0)) {
        // A wait of 150 seconds sleeps 60, 60 and 30; a suspend during the second step shortens or
        // removes the third.
        m_timer.start(std::min(left, lookStep));
        return;
    }
    Q_EMIT due();
}

} // namespace tavrin
