#include "bench/support/StallMeter.h"

#include <algorithm>

namespace tavrin::bench {

StallMeter::StallMeter()
{
    m_timer.setInterval(1);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        const qint64 gap = m_clock.restart();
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
    m_timer.start();
}

qint64 StallMeter::stop()
{
    m_timer.stop();
    return m_longest;
}

} // namespace tavrin::bench
