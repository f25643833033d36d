#pragma once

// The hand-over from the line reader to the helper's loop: room for 2 lines, so that a faster
// writer is held back by the pipe. Closed by the reader when it stops; lines still queued are
// taken first.

#include <QByteArray>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

namespace tavrin::keypad {

class LineQueue {
public:
    static constexpr std::size_t capacity = 2;

    enum class State { Line, Empty, Closed };
    struct Taken {
        State state = State::Empty;
        QByteArray line;
    };

    // Waits while the queue is full; false once it is closed.
    bool put(QByteArray line);
    void close();
    // Never waits.
    Taken tryTake();
    // A line is queued, or the queue is closed: the next take has an answer.
    bool ready();

private:
    std::mutex m_mutex;
    std::condition_variable m_room;
    std::deque<QByteArray> m_lines;
    bool m_closed = false;
};

} // namespace tavrin::keypad
