#include "Tavrin/AI/ACPMessageReader.h"

#include <QJsonDocument>

namespace tavrin {

void ACPMessageReader::append(const QByteArray& bytes)
{
    m_buffer.remove(0, m_start);
    m_start = 0;
    m_buffer.append(bytes);
}

bool ACPMessageReader::hasLine() const
{
    return m_buffer.indexOf('\n', m_start) >= 0;
}

std::optional<QJsonObject> ACPMessageReader::next()
{
    const qsizetype newline = m_buffer.indexOf('\n', m_start);
    if (newline < 0)
        return std::nullopt;
    const QByteArray line = m_buffer.mid(m_start, newline - m_start);
    m_start = newline + 1;
    if (line.trimmed().isEmpty())
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(line);
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

} // namespace tavrin
