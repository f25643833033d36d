#pragma once

// The one way to cut outside input into lines: a stream of chunks, split on "\n", where no line
// is held past the caller's cap. A longer line is dropped up to its line feed, however the
// chunks split it, and counted, so that the caller can name it once; an input that never ends
// a line holds at most the cap. A reader that resumes inside a line it dropped before starts
// with Start::insideLine and drops the rest of it without counting it again.

#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <optional>

namespace tavrin {

class BoundedLines {
public:
    enum class Start { atLineStart, insideLine };
    using Sink = std::function<void(QByteArrayView)>;

    explicit BoundedLines(qsizetype maxLine, Start start = Start::atLineStart);

    // Hands every line of at most the cap that `chunk` completes to `line`, without its "\n"
    // (a "\r" before it stays). The view lives only for the call.
    void feed(QByteArrayView chunk, const Sink& line);
    // The last line when the input ended without "\n", when it is not empty and not dropped.
    std::optional<QByteArray> finish();

    // Lines dropped for their length so far, the one under way included.
    qint64 dropped() const { return m_dropped; }
    // Whether the line under way passed the cap.
    bool dropping() const { return m_dropping; }
    // Bytes fed through the last "\n", and all bytes fed.
    qint64 throughLastLineFeed() const { return m_throughLineFeed; }
    qint64 fed() const { return m_fed; }
    // Bytes of the unfinished line held (none while it is dropped).
    qsizetype pending() const { return m_pending.size(); }
    qsizetype maxLine() const { return m_maxLine; }

private:
    void keep(QByteArrayView part);

    qsizetype m_maxLine;
    QByteArray m_pending;
    bool m_dropping;
    qint64 m_dropped = 0;
    qint64 m_throughLineFeed = 0;
    qint64 m_fed = 0;
};

} // namespace tavrin
