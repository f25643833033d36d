#pragma once

// Frames the bytes a server sends into complete response lines. A line ends at CR LF, except
// that a "{n}" announced just before CR LF makes the next n bytes (a literal) part of the line
// unexamined. Each byte is examined once however the bytes arrive in chunks.
//
// Memory is bounded: a literal may hold at most 64 MiB, the text of a line outside its
// literals (also while its CR LF is still missing) at most 64 MiB, and a whole line at most
// twice that; past a bound next() throws ImapError::malformed instead of buffering on.

#include <QByteArray>

#include <optional>

namespace tavrin::mail {

class ImapAssembler final {
public:
    static constexpr qint64 kMaxLiteral = 67'108'864;
    static constexpr int kMaxLiteralDigits = 10; // "{n}" announces at most ten digits
    static constexpr qint64 kMaxLineText = kMaxLiteral;
    static constexpr qint64 kMaxLine = 2 * kMaxLiteral;
    static constexpr qint64 kCompactAfter = 1'048'576;

    void feed(const QByteArray& data) { m_buf.append(data); }

    // The next complete line without its final CR LF, or nothing while more bytes are needed.
    std::optional<QByteArray> next();

    const QByteArray& buffer() const { return m_buf; }
    qsizetype head() const { return m_head; }
    qsizetype scan() const { return m_scan; }

private:
    // The literal size announced by a "{n}" that ends just before `crAt`, if any.
    std::optional<qint64> announcedLiteral(qsizetype crAt, qsizetype lowerBound) const;

    QByteArray m_buf;
    qsizetype m_head = 0;
    qsizetype m_scan = 0;
    // Where the current line's text after its last literal starts, and how many literal bytes
    // the line has so far: an announcement is never read out of a literal's own bytes.
    qsizetype m_segmentStart = 0;
    qint64 m_literalBytes = 0;
};

} // namespace tavrin::mail
