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

QList<QByteArray> LineSplitter::feed(const QByteArray& chunk)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype end = chunk.indexOf('\n'); end >= 0; end = chunk.indexOf('\n', start)) {
        m_pending.append(chunk.constData() + start, end - start);
        lines.append(withoutCarriageReturn(std::exchange(m_pending, {})));
        start = end + 1;
    }
    m_pending.append(chunk.constData() + start, chunk.size() - start);
    return lines;
}

std::optional<QByteArray> LineSplitter::finish()
{
    if (m_pending.isEmpty())
        return std::nullopt;
    return withoutCarriageReturn(std::exchange(m_pending, {}));
}

bool LineSplitter::usable(const QByteArray& line)
{
    return utf8::decode(line).has_value();
}

} // namespace tavrin::keypad
