#pragma once

// The longest time between two turns of the GUI thread's event loop while it runs: a timer
// that should fire every millisecond, and the widest gap between two of its turns.

#include <QElapsedTimer>
#include <QTimer>

namespace tavrin::bench {

class StallMeter final {
public:
    StallMeter();
    void start();
    // The longest stall in milliseconds.
    qint64 stop();
    // Milliseconds into the measurement at which the longest stall ended.
    qint64 longestAt() const { return m_longestAt; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    QElapsedTimer m_since;
    qint64 m_longest = 0;
    qint64 m_longestAt = 0;
};

} // namespace tavrin::bench
