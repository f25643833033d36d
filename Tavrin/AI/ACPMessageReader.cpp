/*
 * Queues each line the splitter completes and parses it only when next() takes it. An absent
 * result from next() may just be a skipped line, so callers have to loop on hasLine() to empty the
 * queue.
 */
#include "Tavrin/AI/ACPMessageReader.h"

#include <QJsonDocument>

namespace tavrin {

void ACPMessageReader::append(const QByteArray& bytes)
{
    m_lines.feed(bytes, [this](QByteArrayView line) { m_complete.append(line.toByteArray()); });
}

bool ACPMessageReader::hasLine() const
{
    return !m_complete.isEmpty();
}

std::optional<QJsonObject> ACPMessageReader::next()
{
    if (m_complete.isEmpty())
        return std::nullopt;
    const QByteArray line = m_complete.takeFirst();
    if (line.trimmed().isEmpty())
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(line);
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

} // namespace tavrin
