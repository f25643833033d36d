#pragma once

// What the removals freed on one local day: the bytes and the jobs done. The queue keeps only
// its last jobs and forgets them at the quit; the tally keeps the day's total, and with a
// defaults domain to keep it in it outlasts a restart on the same day.

#include "Tavrin/DevSpace/FreeQueue.h"
#include "common/Defaults.h"

#include <QDate>

#include <optional>

namespace tavrin {

class FreedTally final {
public:
    // The key the tally is kept under in its defaults domain.
    static inline const QString key = QStringLiteral("devSpace.freedToday");

    // In memory only.
    FreedTally() = default;
    // Takes the day's tally the domain holds; one of another day, or unreadable, is no tally.
    explicit FreedTally(Defaults defaults);

    // A removal done on `day` freed `bytes`; a new day starts afresh. Stored when there is a
    // domain: a tally that cannot be stored is kept for this run (logged).
    void add(const QDate& day, qint64 bytes);
    // What was freed on `day` (nothing for any other day).
    FreeQueue::Freed on(const QDate& day) const;

private:
    std::optional<Defaults> m_defaults;
    QDate m_day;
    FreeQueue::Freed m_freed;
};

} // namespace tavrin
