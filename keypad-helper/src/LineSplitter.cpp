/*
 * Applies the carriage return and length rules on top of the bounded splitter, alike for lines
 * completed by a chunk and for the unfinished last one.
 */
#include "keypad-helper/src/LineSplitter.h"

#include "common/Utf8.h"

namespace tavrin::keypad {

namespace {

QByteArray withoutCarriageReturn(QByteArray line)
{
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

} // namespace

QList<QByteArray> LineSplitter::feed(const QByteArray& chunk)
{
    QList<QByteArray> lines;
    m_lines.feed(chunk, [&](QByteArrayView line) {
        QByteArray kept = withoutCarriageReturn(line.toByteArray());
        // Measured after the "\r" is gone: a line of maxLine + 1 bytes passes only if its last
        // byte was "\r".
        if (kept.size() <= maxLine)
            lines.append(std::move(kept));
    });
    return lines;
}

std::optional<QByteArray> LineSplitter::finish()
{
    std::optional<QByteArray> line = m_lines.finish();
    if (!line)
        return std::nullopt;
    *line = withoutCarriageReturn(std::move(*line));
    if (line->size() > maxLine)
        return std::nullopt;
    return line;
}

bool LineSplitter::usable(const QByteArray& line)
{
    return utf8::decode(line).has_value();
}

} // namespace tavrin::keypad
