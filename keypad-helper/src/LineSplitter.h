#pragma once

// Standard input cut into lines on bytes: "\n" ends a line and a "\r" before it is removed; a
// last line without "\n" is handed over at the end. A line is valid UTF-8 or ends the input.

#include <QByteArray>
#include <QList>

#include <optional>

namespace tavrin::keypad {

class LineSplitter {
public:
    // The lines that `chunk` completes.
    QList<QByteArray> feed(const QByteArray& chunk);
    // The last line when the input ended without "\n".
    std::optional<QByteArray> finish();

    static bool usable(const QByteArray& line);

private:
    QByteArray m_pending;
};

} // namespace tavrin::keypad
