#pragma once

// The kit's memory of errors: one entry per distinct error, keyed by a short hash of its type,
// message and first three stack lines. A repeat within the de-duplication window of the entry's
// last occurrence counts into it; a later one replaces it. The number of entries is bounded;
// the entry first seen longest ago gives way. While paused, the bucket records nothing.
// Safe from any thread; every call is short and never waits on anything but the bucket itself.

#include "HarniskRunApp/Clock.h"
#include "HarniskRunApp/ErrorEntry.h"
#include "HarniskRunApp/ReportedError.h"

#include <QHash>
#include <QString>

#include <mutex>
#include <optional>
#include <vector>

namespace tavrin::runapp {

class ErrorBucket final {
public:
    struct Snapshot {
        std::vector<ErrorEntry> sortedEntries;
        qint64 totalCount = 0;
        qsizetype uniqueCount = 0;
        bool paused = false;
    };

    ErrorBucket(double deduplicationWindow, int maxEntries, Clock clock = systemClock());
    ErrorBucket(const ErrorBucket&) = delete;
    ErrorBucket& operator=(const ErrorBucket&) = delete;

    bool isPaused() const;
    // Every entry, the one first seen longest ago first (of equal times, the one made first).
    std::vector<ErrorEntry> sortedEntries() const;
    qint64 totalCount() const;
    qsizetype uniqueCount() const;
    // The four above, read together.
    Snapshot snapshot() const;

    // The entry that now stands for this occurrence; absent while paused.
    std::optional<ErrorEntry> add(const ReportedError& error, const QString& stackTrace, ErrorSource source,
                                  const std::optional<QString>& diagnostics);
    // Removes every entry; a pause stays.
    void clear();
    void pause();
    void resume();

    // Type, "::", message, "::" and the first three non-blank stack lines joined by "|", hashed.
    static QString computeHash(const QString& errorType, const QString& message, const QString& stackTrace);

private:
    // An entry and when it was made among the others, which orders entries of equal time.
    struct Stored {
        ErrorEntry entry;
        quint64 made = 0;
    };

    std::vector<ErrorEntry> sortedEntriesLocked() const;
    void evictOldestLocked();

    const double m_deduplicationWindow;
    const int m_maxEntries;
    const Clock m_clock;
    mutable std::mutex m_mutex;
    QHash<QString, Stored> m_entries;
    quint64 m_made = 0;
    bool m_paused = false;
};

} // namespace tavrin::runapp
