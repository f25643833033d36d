/*
 * Measures processor time on a repeating timer and keeps the largest difference between two
 * samples, in nanoseconds until it is read out.
 */
#include "tests/support/GuiWorkProbe.h"

#include <algorithm>
#include <ctime>

namespace tavrin::test {

qint64 threadProcessorNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

GuiWorkProbe::GuiWorkProbe()
{
    m_beat.setInterval(5);
    QObject::connect(&m_beat, &QTimer::timeout, [this] { beat(); });
    m_lastNs = threadProcessorNs();
    m_beat.start();
}

void GuiWorkProbe::stop()
{
    // No later timeout will count the stretch since the last beat, so it is measured here.
    beat();
    m_beat.stop();
}

qint64 GuiWorkProbe::longestWorkMs() const
{
    return m_longestNs / 1'000'000;
}

void GuiWorkProbe::beat()
{
    const qint64 now = threadProcessorNs();
    m_longestNs = std::max(m_longestNs, now - m_lastNs);
    m_lastNs = now;
}

} // namespace tavrin::test
