/*
 * Measures event loop stalls from inside a 1 ms timer's callback: each turn compares wall time and
 * thread processor time with the turn before and keeps the maxima.
 */
#include "bench/support/StallMeter.h"

#include <algorithm>
#include <ctime>
#include <utility>

namespace tavrin::bench {

namespace {

qint64 threadProcessorNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

} // namespace

StallMeter::StallMeter()
{
    m_timer.setInterval(1);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        const qint64 gap = m_clock.restart();
        const qint64 work = threadProcessorNs();
        // exchange() returns the last reading while storing the new one: 5,000,000 ns followed by
        // 8,000,000 ns counts as 3,000,000 ns of work.
        m_longestWorkNs = std::max(m_longestWorkNs, work - std::exchange(m_workNs, work));
        if (gap > m_longest) {
            m_longest = gap;
            m_longestAt = m_since.elapsed();
        }
    });
}

void StallMeter::start()
{
    m_clock.start();
    m_since.start();
    // The clock covers the calling thread alone, so start() belongs on the thread that runs the
    // timer.
    m_workNs = threadProcessorNs();
    m_timer.start();
}

qint64 StallMeter::stop()
{
    m_timer.stop();
    return m_longest;
}

} // namespace tavrin::bench
