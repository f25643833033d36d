#include "common/FilterDriverCache.h"

#include "common/GitConfigFiles.h"
#include "common/LaunchError.h"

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

std::optional<QByteArray> FilterDriverCache::keyOf(const QString& git, const QString& folder) const
{
    return m_key(git, folder);
}

QList<QByteArray> FilterDriverCache::driversOf(const QString& folder, const std::optional<QByteArray>& key,
                                               const std::function<Listing()>& list)
{
    // The key is read before the listing: a file changed in between then holds other bytes than
    // the key was made of, and the next run lists again. Read after, it could stand for bytes the
    // listing never saw.
    std::optional<Listing> listing;
    if (!key) {
        {
            const std::lock_guard lock(m_mutex);
            m_entries.remove(folder);
        }
        listing = list();
    } else if (!(listing = keptOrClaimed(folder, *key))) {
        try {
            listing = list();
        } catch (...) {
            settle(folder, *key, std::nullopt);
            throw;
        }
        settle(folder, *key, listing);
    }
    if (!listing->refusal.isEmpty())
        throw LaunchError(listing->refusal);
    return listing->drivers;
}

// What was kept for this key, once a listing of it under way has ended; absent when the caller
// is now the one to list.
std::optional<FilterDriverCache::Listing> FilterDriverCache::keptOrClaimed(const QString& folder, const QByteArray& key)
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        const auto found = m_entries.constFind(folder);
        if (found != m_entries.cend() && found->key == key)
            return found->listing;
        const auto listing = m_listing.constFind(folder);
        if (listing == m_listing.cend() || *listing != key)
            break;
        m_listed.wait(lock);
    }
    m_listing.insert(folder, key);
    return std::nullopt;
}

void FilterDriverCache::settle(const QString& folder, const QByteArray& key, const std::optional<Listing>& listing)
{
    const std::lock_guard lock(m_mutex);
    const auto under = m_listing.constFind(folder);
    if (under != m_listing.cend() && *under == key)
        m_listing.erase(under);
    if (listing) {
        if (m_entries.size() >= maxFolders)
            m_entries.clear();
        m_entries.insert(folder, Entry{key, *listing});
    }
    m_listed.notify_all();
}

} // namespace tavrin
