#pragma once

// The longest time between two turns of the GUI thread's event loop while it runs: a timer
// that should fire every millisecond, and the widest gap between two of its turns. Beside it
// the most processor time the thread spent between two turns: on a busy machine the gap also
// holds the time the thread waited for a processor, which no code of ours causes.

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
    // The most processor time between two turns, in milliseconds.
    qint64 longestWork() const { return m_longestWorkNs / 1'000'000; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    QElapsedTimer m_since;
    qint64 m_longest = 0;
    qint64 m_longestAt = 0;
    qint64 m_workNs = 0;
    qint64 m_longestWorkNs = 0;
};

} // namespace tavrin::bench
