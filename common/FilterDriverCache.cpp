#include "common/FilterDriverCache.h"

#include "common/GitConfigFiles.h"

namespace tavrin {

namespace {

// Far more folders than a scan meets; past it the names are listed afresh.
constexpr qsizetype maxFolders = 20'000;

} // namespace

FilterDriverCache::FilterDriverCache(Key key) : m_key(std::move(key))
{
}

FilterDriverCache& FilterDriverCache::shared()
{
    static FilterDriverCache cache(GitConfigFiles::keyOf);
    return cache;
}

QList<QByteArray> FilterDriverCache::driversOf(const QString& git, const QString& folder,
                                               const std::function<QList<QByteArray>()>& list)
{
    // The key is read before the listing: a file changed in between then holds other bytes than
    // the key was made of, and the next run lists again. Read after, it could stand for bytes the
    // listing never saw.
    const std::optional<QByteArray> key = m_key(git, folder);
    if (!key) {
        const std::lock_guard lock(m_mutex);
        m_entries.remove(folder);
        return list();
    }
    if (auto kept = keptOrClaimed(folder, *key))
        return *std::move(kept);
    std::optional<QList<QByteArray>> drivers;
    try {
        drivers = list();
    } catch (...) {
        settle(folder, *key, std::nullopt);
        throw;
    }
    settle(folder, *key, drivers);
    return *drivers;
}

// The names kept for this key, once a listing of it under way has ended; absent when the caller
// is now the one to list.
std::optional<QList<QByteArray>> FilterDriverCache::keptOrClaimed(const QString& folder, const QByteArray& key)
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        const auto found = m_entries.constFind(folder);
        if (found != m_entries.cend() && found->key == key)
            return found->drivers;
        const auto listing = m_listing.constFind(folder);
        if (listing == m_listing.cend() || *listing != key)
            break;
        m_listed.wait(lock);
    }
    m_listing.insert(folder, key);
    return std::nullopt;
}

void FilterDriverCache::settle(const QString& folder, const QByteArray& key,
                               const std::optional<QList<QByteArray>>& drivers)
{
    const std::lock_guard lock(m_mutex);
    const auto listing = m_listing.constFind(folder);
    if (listing != m_listing.cend() && *listing == key)
        m_listing.erase(listing);
    if (drivers) {
        if (m_entries.size() >= maxFolders)
            m_entries.clear();
        m_entries.insert(folder, Entry{key, *drivers});
    }
    m_listed.notify_all();
}

} // namespace tavrin
