#include "Tavrin/Display/Keypad/N3LineBuffer.h"

namespace tavrin {

QList<QByteArray> N3LineBuffer::add(const QByteArray& chunk)
{
    QList<QByteArray> lines;
    qsizetype from = 0;
    while (from < chunk.size()) {
        const qsizetype end = chunk.indexOf('\n', from);
        const qsizetype stop = end < 0 ? chunk.size() : end;
        if (!m_skipping)
            m_pending.append(chunk.constData() + from, stop - from);
        if (m_pending.size() > maxLine) {
            m_pending.clear();
            m_skipping = true;
        }
        if (end < 0)
            break;
        if (!m_skipping)
            lines.append(m_pending);
        m_pending.clear();
        m_skipping = false;
        from = end + 1;
    }
    return lines;
}

void N3LineBuffer::clear()
{
    m_pending.clear();
    m_skipping = false;
}

} // namespace tavrin
