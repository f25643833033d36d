#pragma once

// The agent's output cut into messages. Bytes arrive in chunks that split lines anywhere; every
// complete line is one message. Blank lines and lines that hold no JSON object are passed over,
// and a line still without its line feed waits for the next chunk.

#include <QByteArray>
#include <QJsonObject>

#include <optional>

namespace tavrin {

class ACPMessageReader final {
public:
    void append(const QByteArray& bytes);
    // Whether a complete line waits to be read.
    bool hasLine() const;
    // Takes the next complete line: its object, or absent when it holds none (or none waits).
    std::optional<QJsonObject> next();

private:
    QByteArray m_buffer;
    qsizetype m_start = 0; // where the first line not yet taken begins
};

} // namespace tavrin
