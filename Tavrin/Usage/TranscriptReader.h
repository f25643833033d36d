#pragma once

// Claude Code's recent token use, read incrementally from its transcripts: each pass reads only
// what was appended since the last one and keeps the messages of today and the last five hours.
// Blocking; the store calls it on the I/O pool, one call at a time (a mutex guards the state).

#include "Tavrin/Usage/UsageEntry.h"

#include <QHash>
#include <QTimeZone>

#include <mutex>
#include <vector>

namespace tavrin::ClaudeUsage {

class Reader final {
public:
    explicit Reader(QString root);

    // The messages since the earlier of the start of today (in `zone`) and five hours ago,
    // one entry per message id with the values of its last line; in no defined order.
    std::vector<Entry> read(const QDateTime& now, const QTimeZone& zone = QTimeZone::systemTimeZone());

    const QString& root() const { return m_root; }

private:
    Q_DISABLE_COPY_MOVE(Reader)

    const QString m_root;
    std::mutex m_mutex;
    QHash<QString, qint64> m_offsets; // transcript path → bytes consumed
    QHash<QString, Entry> m_entries; // message id → entry
};

// The earlier of the start of `now`'s day in `zone` and five hours before `now`.
QDateTime recentCutoff(const QDateTime& now, const QTimeZone& zone);

} // namespace tavrin::ClaudeUsage
