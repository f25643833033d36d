/*
 * Copies each line the splitter completes into its own array; clearing swaps in a fresh, empty
 * splitter.
 */
#include "Tavrin/Display/Keypad/N3LineBuffer.h"

namespace tavrin {

QList<QByteArray> N3LineBuffer::add(const QByteArray& chunk)
{
    QList<QByteArray> lines;
    m_lines.feed(chunk, [&](QByteArrayView line) { lines.append(line.toByteArray()); });
    return lines;
}

void N3LineBuffer::clear()
{
    m_lines = BoundedLines(maxLine);
}

} // namespace tavrin
