/*
 * Keeps recent usage entries by message id between passes: drops those that fell behind the
 * cutoff, lists the transcripts changed since then, reads on from each stored offset and returns
 * what is held.
 */
#include "Tavrin/Usage/TranscriptReader.h"

#include "Tavrin/Usage/TranscriptFiles.h"

#include <QSet>

namespace tavrin::ClaudeUsage {

QDateTime recentCutoff(const QDateTime& now, const QTimeZone& zone)
{
    const QDateTime startOfDay = now.toTimeZone(zone).date().startOfDay(zone);
    return std::min(startOfDay, now.addSecs(-5 * 3600));
}

Reader::Reader(QString root) : m_root(std::move(root))
{
}

std::vector<Entry> Reader::read(const QDateTime& now, const QTimeZone& zone)
{
    const std::lock_guard lock(m_mutex);
    const QDateTime cutoff = recentCutoff(now, zone);
    m_entries.removeIf([&](const auto& item) { return item.value().at < cutoff; });
    const auto found = transcripts::list(m_root, cutoff);
    // Offsets and entries stay, so a later pass can resume if the folder returns.
    if (!found)
        return {};
    QSet<QString> seen;
    for (const transcripts::File& file : found->files) {
        seen.insert(file.path);
        const auto offset = transcripts::readNewEntries(
            file, m_offsets.value(file.path, 0), cutoff,
            [&](Entry&& entry) { m_entries.insert(entry.id, std::move(entry)); });
        if (offset)
            m_offsets.insert(file.path, *offset);
    }
    // Files unchanged since the cutoff lose their offset too; if one grows again it is read from
    // the start, and repeated ids just replace their entries.
    m_offsets.removeIf(
        [&](const auto& item) { return !seen.contains(item.key()) && !found->mayStillHold(item.key()); });
    return std::vector<Entry>(m_entries.cbegin(), m_entries.cend());
}

} // namespace tavrin::ClaudeUsage
