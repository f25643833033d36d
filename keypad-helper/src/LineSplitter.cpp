#include "keypad-helper/src/LineSplitter.h"

#include "common/Utf8.h"

#include <utility>

namespace tavrin::keypad {

namespace {

QByteArray withoutCarriageReturn(QByteArray line)
{
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

} // namespace

void LineSplitter::keep(const char* bytes, qsizetype count)
{
    if (m_skipping)
        return;
    // A "\r" that ends the line is not counted against the cap.
    if (m_pending.size() + count > maxLine + 1) {
        m_pending.clear();
        m_skipping = true;
        return;
    }
    m_pending.append(bytes, count);
}

QList<QByteArray> LineSplitter::feed(const QByteArray& chunk)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype end = chunk.indexOf('\n'); end >= 0; end = chunk.indexOf('\n', start)) {
        keep(chunk.constData() + start, end - start);
        QByteArray line = withoutCarriageReturn(std::exchange(m_pending, {}));
        if (!std::exchange(m_skipping, false) && line.size() <= maxLine)
            lines.append(std::move(line));
        start = end + 1;
    }
    keep(chunk.constData() + start, chunk.size() - start);
    return lines;
}

std::optional<QByteArray> LineSplitter::finish()
{
    const bool skipped = std::exchange(m_skipping, false);
    QByteArray line = std::exchange(m_pending, {});
    if (skipped || line.isEmpty())
        return std::nullopt;
    line = withoutCarriageReturn(std::move(line));
    if (line.size() > maxLine)
        return std::nullopt;
    return line;
}

bool LineSplitter::usable(const QByteArray& line)
{
    return utf8::decode(line).has_value();
}

} // namespace tavrin::keypad
