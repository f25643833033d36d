#pragma once

// The hand-over from the line reader to the helper's loop: room for 2 lines, so that a faster
// writer is held back by the pipe. Closed by the reader when it stops, with the reason when its
// input was at fault; lines still queued are taken first.

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

namespace tavrin::keypad {

class LineQueue {
public:
    static constexpr std::size_t capacity = 2;

    enum class State { Line, Empty, Closed, Failed };
    struct Taken {
        State state = State::Empty;
        QByteArray line; // for Failed, the reason as UTF-8
    };

    // Waits while the queue is full; false once it is closed.
    bool put(QByteArray line);
    void close();
    // Closes the queue; once its lines are taken, a take says Failed with `reason`.
    void fail(const QString& reason);
    // Never waits.
    Taken tryTake();
    // A line is queued, or the queue is closed: the next take has an answer.
    bool ready();

private:
    std::mutex m_mutex;
    std::condition_variable m_room;
    std::deque<QByteArray> m_lines;
    bool m_closed = false;
    std::optional<QByteArray> m_failure;
};

} // namespace tavrin::keypad
