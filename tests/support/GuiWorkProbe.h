#pragma once

#include <QTimer>

namespace tavrin::test {

// The processor time the calling thread has spent so far, in nanoseconds.
qint64 threadProcessorNs();

// Beats every 5 ms on the thread that makes it (the GUI thread) and keeps the most processor
// time that thread spent between two beats: the longest stretch of work that held its event
// loop. A wall-clock gap would also count the time a busy machine kept the thread waiting for a
// processor, which no code of ours causes.
class GuiWorkProbe {
public:
    GuiWorkProbe();

    void stop();
    qint64 longestWorkMs() const;

private:
    void beat();

    QTimer m_beat;
    qint64 m_lastNs = 0;
    qint64 m_longestNs = 0;
};

} // namespace tavrin::test
