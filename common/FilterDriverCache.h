#pragma once

// The filter driver names of a folder's configuration, listed by git once and kept while the key
// of that configuration (common/GitConfigFiles) stays the same: a scan asks a repository a dozen
// questions, and each would otherwise first start a git of its own to list the names. A folder
// without a key is listed on every run. One folder is listed once at a time: whoever asks first
// lists, and whoever asks meanwhile under the same key waits for that listing. A listing that
// refuses the folder (one past its cap) is kept the same way: git cannot run there until a file of
// the configuration changes, and listing again would only pay for the same refusal.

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
    // The key of the configuration a run of `git` in `folder` reads; absent: list every time. It
    // throws where no git may run there (GitConfigFiles::keyOf refuses a file that is not read).
    using Key = std::function<std::optional<QByteArray>(const QString& git, const QString& folder)>;

    explicit FilterDriverCache(Key key);

    // The one the launcher uses, keyed by GitConfigFiles::keyOf.
    static FilterDriverCache& shared();

    // What a listing gave: the names, or why git cannot run in the folder for as long as its
    // configuration stays as it is.
    struct Listing {
        QList<QByteArray> drivers;
        QString refusal; // empty: the names hold
    };

    // The names `list` gave for this key before, or what it gives now; LaunchError with the
    // refusal's words when it refused. A listing that throws (git could not start, timed out) is
    // kept by no one: whoever waited for it lists on its own.
    // `key` is keyOf()'s, made before: a run that looks at the configuration before other steps
    // (a status lists its submodules first) makes it once.
    QList<QByteArray> driversOf(const QString& folder, const std::optional<QByteArray>& key,
                                const std::function<Listing()>& list);
    std::optional<QByteArray> keyOf(const QString& git, const QString& folder) const;

private:
    struct Entry {
        QByteArray key;
        Listing listing;
    };

    std::optional<Listing> keptOrClaimed(const QString& folder, const QByteArray& key);
    void settle(const QString& folder, const QByteArray& key, const std::optional<Listing>& listing);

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
