/*
 * Groups repeated errors into counted entries under one mutex. add() hashes the error, then counts
 * it into the known entry, replaces that entry or makes a new one, evicting if the bucket is full.
 * Readers get copies, sorted by first occurrence, so nothing they hold changes under them. The
 * methods ending in Locked expect the caller to hold the mutex, which is not recursive.
 */
#include "HarniskRunApp/ErrorBucket.h"

#include "HarniskRunApp/ShortHash.h"
#include "HarniskRunApp/StackTrace.h"

#include <algorithm>
#include <tuple>

namespace tavrin::runapp {

ErrorBucket::ErrorBucket(double deduplicationWindow, int maxEntries, Clock clock)
    : m_deduplicationWindow(deduplicationWindow), m_maxEntries(maxEntries), m_clock(std::move(clock))
{
}

bool ErrorBucket::isPaused() const
{
    const std::lock_guard lock(m_mutex);
    return m_paused;
}

std::vector<ErrorEntry> ErrorBucket::sortedEntries() const
{
    const std::lock_guard lock(m_mutex);
    return sortedEntriesLocked();
}

qint64 ErrorBucket::totalCount() const
{
    // Goes through snapshot(), so it copies and sorts every entry to add up their counts.
    return snapshot().totalCount;
}

qsizetype ErrorBucket::uniqueCount() const
{
    const std::lock_guard lock(m_mutex);
    return m_entries.size();
}

ErrorBucket::Snapshot ErrorBucket::snapshot() const
{
    const std::lock_guard lock(m_mutex);
    Snapshot snapshot;
    snapshot.sortedEntries = sortedEntriesLocked();
    for (const ErrorEntry& entry : snapshot.sortedEntries)
        snapshot.totalCount += entry.count;
    snapshot.uniqueCount = m_entries.size();
    snapshot.paused = m_paused;
    return snapshot;
}

std::optional<ErrorEntry> ErrorBucket::add(const ReportedError& error, const QString& stackTrace, ErrorSource source,
                                           const std::optional<QString>& diagnostics)
{
    // Hash and time are taken before the lock, which keeps the locked part short.
    const QString hash = computeHash(error.type, error.message, stackTrace);
    const QDateTime now = m_clock();
    const std::lock_guard lock(m_mutex);
    if (m_paused)
        return std::nullopt;
    const auto known = m_entries.find(hash);
    if (known != m_entries.end()) {
        // The window slides with each repeat: it is measured from the last occurrence.
        ErrorEntry& entry = known->entry;
        // The limit itself still counts. With a window of 5 seconds, errors at 0, 4 and 8 seconds
        // make one entry with count 3; the next at 14 starts afresh with count 1.
        if (double(entry.lastSeen.msecsTo(now)) / 1000.0 <= m_deduplicationWindow) {
            entry.count += 1;
            entry.lastSeen = now;
            return entry;
        }
    } else if (m_entries.size() >= m_maxEntries) {
        // Needed only for an unknown hash: an expired entry is overwritten under its own key, so
        // the size does not grow.
        evictOldestLocked();
    }
    ErrorEntry entry{QUuid::createUuid(), hash, error.message, error.type, stackTrace, source,
                     diagnostics,         now,  now,           1};
    m_entries.insert(hash, Stored{entry, ++m_made});
    return entry;
}

void ErrorBucket::clear()
{
    const std::lock_guard lock(m_mutex);
    m_entries.clear();
}

void ErrorBucket::pause()
{
    const std::lock_guard lock(m_mutex);
    m_paused = true;
}

void ErrorBucket::resume()
{
    const std::lock_guard lock(m_mutex);
    m_paused = false;
}

QString ErrorBucket::computeHash(const QString& errorType, const QString& message, const QString& stackTrace)
{
    // The joined lines are part of the key, so the same type and message from different places in
    // the code can make separate entries.
    const QStringList lines = hashedStackLines(stackTrace).mid(0, 3);
    return shortStableHash(errorType + QStringLiteral("::") + message + QStringLiteral("::")
                           + lines.join(QLatin1Char('|')));
}

namespace {

// QHash has no fixed order, so entries with equal times need the unique `made` number to sort the
// same way each time.
bool madeEarlier(const auto& a, const auto& b)
{
    return std::tie(a.entry.firstSeen, a.made) < std::tie(b.entry.firstSeen, b.made);
}

} // namespace

std::vector<ErrorEntry> ErrorBucket::sortedEntriesLocked() const
{
    // Works on copies, which is why the entries can be moved out below without touching the
    // bucket.
    std::vector<Stored> stored(m_entries.cbegin(), m_entries.cend());
    std::sort(stored.begin(), stored.end(), [](const Stored& a, const Stored& b) { return madeEarlier(a, b); });
    std::vector<ErrorEntry> entries;
    entries.reserve(stored.size());
    for (Stored& one : stored)
        entries.push_back(std::move(one.entry));
    return entries;
}

void ErrorBucket::evictOldestLocked()
{
    const auto oldest = std::min_element(m_entries.begin(), m_entries.end(),
                                         [](const Stored& a, const Stored& b) { return madeEarlier(a, b); });
    // With a maximum of zero the bucket can be empty here, and end() must not be erased.
    if (oldest != m_entries.end())
        m_entries.erase(oldest);
}

} // namespace tavrin::runapp
