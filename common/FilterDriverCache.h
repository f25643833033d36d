#pragma once

// The filter driver names of a folder's configuration, listed by git once and kept while the key
// of that configuration (common/GitConfigFiles) stays the same: a scan asks a repository a dozen
// questions, and each would otherwise first start a git of its own to list the names. A folder
// without a key is listed on every run. One folder is listed once at a time: whoever asks first
// lists, and whoever asks meanwhile under the same key waits for that listing.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

namespace tavrin {

class FilterDriverCache final {
public:
    // The key of the configuration a run of `git` in `folder` reads; absent: list every time.
    using Key = std::function<std::optional<QByteArray>(const QString& git, const QString& folder)>;

    explicit FilterDriverCache(Key key);

    // The one the launcher uses, keyed by GitConfigFiles::keyOf.
    static FilterDriverCache& shared();

    // The names `list` gave for this key before, or what it gives now.
    // A listing that throws is kept by no one: whoever waited for it lists on its own.
    QList<QByteArray> driversOf(const QString& git, const QString& folder,
                                const std::function<QList<QByteArray>()>& list);

private:
    struct Entry {
        QByteArray key;
        QList<QByteArray> drivers;
    };

    std::optional<QList<QByteArray>> keptOrClaimed(const QString& folder, const QByteArray& key);
    void settle(const QString& folder, const QByteArray& key, const std::optional<QList<QByteArray>>& drivers);

    Key m_key;
    // The standard library's lock and wait, not Qt's: QWaitCondition unlocks and relocks inside Qt,
    // where ThreadSanitizer cannot see it, so a waiting listing looked like a held lock.
    std::mutex m_mutex;
    std::condition_variable m_listed;
    QHash<QString, Entry> m_entries;
    // The folders being listed, by the key of their listing.
    QHash<QString, QByteArray> m_listing;
};

} // namespace tavrin
