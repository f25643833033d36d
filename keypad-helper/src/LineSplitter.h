#pragma once

// Standard input cut into lines on bytes: "\n" ends a line and a "\r" before it is removed; a
// last line without "\n" is handed over at the end. A line longer than the cap is dropped up to
// its "\n", so that an input that never ends a line cannot fill memory. A line is valid UTF-8 or
// ends the input.

#include "common/BoundedLines.h"

#include <QByteArray>
#include <QList>

#include <optional>

namespace tavrin::keypad {

class LineSplitter {
public:
    // Far above the longest frame: six images of 200000 bytes each as Base64, in their JSON.
    static constexpr qsizetype maxLine = qsizetype(4) << 20;

    // The lines that `chunk` completes.
    QList<QByteArray> feed(const QByteArray& chunk);
    // The last line when the input ended without "\n".
    std::optional<QByteArray> finish();

    static bool usable(const QByteArray& line);

private:
    // A "\r" that ends the line is not counted against the cap.
    BoundedLines m_lines{maxLine + 1};
};

} // namespace tavrin::keypad
