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

QStringList FilterDriverCache::driversOf(const QString& git, const QString& folder,
                                         const std::function<QStringList()>& list)
{
    // The key is read before the listing: a file changed in between then holds other bytes than
    // the key was made of, and the next run lists again. Read after, it could stand for bytes the
    // listing never saw.
    const std::optional<QByteArray> key = m_key(git, folder);
    if (key) {
        const QMutexLocker lock(&m_mutex);
        const auto found = m_entries.constFind(folder);
        if (found != m_entries.cend() && found->key == *key)
            return found->drivers;
    }
    QStringList drivers = list();
    if (key) {
        const QMutexLocker lock(&m_mutex);
        if (m_entries.size() >= maxFolders)
            m_entries.clear();
        m_entries.insert(folder, Entry{*key, drivers});
    }
    return drivers;
}

} // namespace tavrin
