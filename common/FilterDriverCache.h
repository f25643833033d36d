#pragma once

// The filter driver names of a folder's configuration, listed by git once and kept while the key
// of that configuration (common/GitConfigFiles) stays the same: a scan asks a repository a dozen
// questions, and each would otherwise first start a git of its own to list the names. A folder
// without a key is listed on every run.

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <functional>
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
    QStringList driversOf(const QString& git, const QString& folder, const std::function<QStringList()>& list);

private:
    struct Entry {
        QByteArray key;
        QStringList drivers;
    };

    Key m_key;
    QMutex m_mutex;
    QHash<QString, Entry> m_entries;
};

} // namespace tavrin
