/*
 * Cuts the received byte stream into response lines and resumes where the last call stopped.
 * next() looks for CR LF from the scan position; when the text before it ends in a literal
 * announcement, it jumps over the literal and goes on within the same line, otherwise the line is
 * complete. The head marks where the current line starts, and the bytes before it are dropped in
 * bulk.
 */
#include "MailKit/ImapAssembler.h"

#include "MailKit/ImapError.h"

#include <algorithm>

namespace tavrin::mail {

// Reads the digits backwards from the closing brace and needs an opening brace before them: "{12}"
// gives 12, while "{}" or eleven digits give nothing. Ten digits cannot overflow a qint64.
std::optional<qint64> ImapAssembler::announcedLiteral(qsizetype crAt, qsizetype lowerBound) const
{
    if (crAt <= lowerBound || m_buf[crAt - 1] != '}')
        return std::nullopt;
    qsizetype at = crAt - 2;
    int digits = 0;
    while (at >= lowerBound && digits <= kMaxLiteralDigits && m_buf[at] >= '0' && m_buf[at] <= '9') {
        ++digits;
        --at;
    }
    if (digits < 1 || digits > kMaxLiteralDigits || at < lowerBound || m_buf[at] != '{')
        return std::nullopt;
    qint64 count = 0;
    for (qsizetype i = at + 1; i < crAt - 1; ++i)
        count = count * 10 + (m_buf[i] - '0');
    return count;
}

std::optional<QByteArray> ImapAssembler::next()
{
    // Work on copies; the members change only when the call returns normally.
    qsizetype p = std::max(m_head, m_scan);
    qsizetype segmentStart = std::max(m_segmentStart, m_head);
    qint64 literalBytes = m_literalBytes;
    const qsizetype size = m_buf.size();
    const auto pendingText = [&](qsizetype end) { return static_cast<qint64>(end - m_head) - literalBytes; };

    while (true) {
        const qsizetype cr = p < size ? m_buf.indexOf('\r', p) : -1;
        if (cr < 0 || cr + 1 >= size) {
            // No line end yet: the unterminated text is bounded like a literal.
            if (pendingText(size) > kMaxLineText)
                throw ImapError::malformed();
            // Without a CR, scanning resumes at the first new byte. A CR that is the last byte is
            // looked at again, since its LF may still come.
            m_scan = cr < 0 ? std::max(size, m_head) : cr;
            m_segmentStart = segmentStart;
            m_literalBytes = literalBytes;
            return std::nullopt;
        }
        if (m_buf[cr + 1] != '\n') {
            p = cr + 1;
            continue;
        }
        if (pendingText(cr) > kMaxLineText)
            throw ImapError::malformed();
        if (const auto literal = announcedLiteral(cr, segmentStart)) {
            if (*literal > kMaxLiteral)
                throw ImapError::malformed();
            const qint64 end = static_cast<qint64>(cr) + 2 + *literal;
            if (end - m_head > kMaxLine)
                throw ImapError::malformed();
            if (end > size) {
                // Read the announcement again once more bytes have come.
                m_scan = cr;
                m_segmentStart = segmentStart;
                m_literalBytes = literalBytes;
                return std::nullopt;
            }
            literalBytes += *literal;
            p = static_cast<qsizetype>(end);
            segmentStart = p;
            continue;
        }
        QByteArray line = m_buf.mid(m_head, cr - m_head);
        m_head = m_scan = m_segmentStart = cr + 2;
        m_literalBytes = 0;
        // Removal shifts the remaining bytes, so it waits until more than 1 MiB is used up; `line`
        // is a copy and outlives it.
        if (m_head > kCompactAfter) {
            m_buf.remove(0, m_head);
            m_head = m_scan = m_segmentStart = 0;
        }
        return line;
    }
}

} // namespace tavrin::mail
