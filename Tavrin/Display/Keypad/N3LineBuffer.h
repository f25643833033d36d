#pragma once

// The helper's output as it arrives, in chunks cut anywhere: split into lines on the line-feed
// byte first, so that a character cut between two chunks is whole again before any line is
// decoded. What follows the last line feed waits for the next chunk; a line longer than the
// cap is dropped up to its line feed, so a helper that never ends a line cannot fill memory.

#include "common/BoundedLines.h"

#include <QByteArray>
#include <QList>

namespace tavrin {

class N3LineBuffer {
public:
    // A frame line is the longest the protocol knows (six Base64 images), and the helper's own
    // lines are far shorter.
    static constexpr qsizetype maxLine = 1 << 20;

    // The whole lines `chunk` completes, without their line feeds.
    QList<QByteArray> add(const QByteArray& chunk);
    void clear();
    qsizetype pending() const { return m_lines.pending(); }

private:
    BoundedLines m_lines{maxLine};
};

} // namespace tavrin
