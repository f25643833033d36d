/*
 * Cuts chunks at their line feeds. feed() hands over a line that lies whole in one chunk without
 * copying it; otherwise keep() gathers its pieces in m_pending until the line feed comes or the
 * cap is passed. finish() yields the unended rest.
 */
#include "common/BoundedLines.h"

#include <utility>

namespace tavrin {

BoundedLines::BoundedLines(qsizetype maxLine, Start start) : m_maxLine(maxLine), m_dropping(start == Start::insideLine)
{
}

void BoundedLines::keep(QByteArrayView part)
{
    if (m_dropping || part.isEmpty())
        return;
    // With a cap of 5, pieces of 3 and 3 drop the line; m_dropping then turns later pieces away,
    // so it counts once.
    if (m_pending.size() + part.size() > m_maxLine) {
        m_pending = QByteArray(); // its memory goes too
        m_dropping = true;
        ++m_dropped;
        return;
    }
    m_pending.append(part);
}

void BoundedLines::feed(QByteArrayView chunk, const Sink& line)
{
    qsizetype start = 0;
    for (qsizetype end = chunk.indexOf('\n'); end >= 0; end = chunk.indexOf('\n', start)) {
        const QByteArrayView part = chunk.sliced(start, end - start);
        if (m_pending.isEmpty() && !m_dropping) {
            // A line that came whole in one chunk is handed over where it lies.
            if (part.size() <= m_maxLine)
                line(part);
            else
                ++m_dropped;
        } else {
            keep(part);
            if (!m_dropping)
                line(m_pending);
            m_pending.clear();
        }
        m_dropping = false;
        start = end + 1;
        // m_fed still excludes this chunk: 10 bytes before and a line feed at index 4 give 15.
        m_throughLineFeed = m_fed + start;
    }
    keep(chunk.sliced(start));
    m_fed += chunk.size();
}

std::optional<QByteArray> BoundedLines::finish()
{
    const bool dropped = std::exchange(m_dropping, false);
    QByteArray line = std::exchange(m_pending, {});
    if (dropped || line.isEmpty())
        return std::nullopt;
    return line;
}

} // namespace tavrin
