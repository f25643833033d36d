#pragma once

// The agent's output cut into messages. Bytes arrive in chunks that split lines anywhere; every
// complete line is one message. Blank lines and lines that hold no JSON object are passed over,
// and a line still without its line feed waits for the next chunk. A line past the cap is
// dropped up to its line feed, so that an agent that never ends a line cannot fill memory.

#include "common/BoundedLines.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>

#include <optional>

namespace tavrin {

class ACPMessageReader final {
public:
    // Far above a message that carries a file or a long answer.
    static constexpr qsizetype maxLine = qsizetype(64) << 20;

    void append(const QByteArray& bytes);
    // Whether a complete line waits to be read.
    bool hasLine() const;
    // Takes the next complete line: its object, or absent when it holds none (or none waits).
    std::optional<QJsonObject> next();
    // Lines dropped for their length so far.
    qint64 dropped() const { return m_lines.dropped(); }

private:
    BoundedLines m_lines{maxLine};
    QList<QByteArray> m_complete; // lines not yet taken, oldest first
};

} // namespace tavrin
