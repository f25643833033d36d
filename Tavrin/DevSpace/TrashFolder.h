#pragma once

// The user's freedesktop Trash ($XDG_DATA_HOME/Trash, its files/ and info/ folders): how much
// it holds, moving into it, putting a trashed folder back and emptying it. Every removal first
// resolves links and acts only on a path that still lies inside the root it was found under.
// The one Trash every removal and every page uses. Blocking: run it on the I/O pool.

#include "common/Result.h"

#include <QString>

#include <optional>
#include <stop_token>

namespace tavrin {

class TrashFolder final {
public:
    explicit TrashFolder(QString root) : m_root(std::move(root)) {}
    // $XDG_DATA_HOME/Trash, or ~/.local/share/Trash.
    static TrashFolder forHome(const QString& home);

    const QString& root() const { return m_root; }
    QString filesFolder() const { return m_root + QStringLiteral("/files"); }
    QString infoFolder() const { return m_root + QStringLiteral("/info"); }

    // The bytes of the entries under files/; 0 when it is empty or missing.
    qint64 bytes(std::stop_token stop = {}) const;
    // Moves `path` to the Trash, to be put back at `cameFrom` (its own place when empty); where
    // it now is, or why it could not go (logged).
    static Result<QString> moveToTrash(const QString& path, const QString& cameFrom = {});
    // Moves `path` to the Trash when it still lies inside `within` (both with links resolved);
    // the path it has in the Trash.
    Result<QString> moveIn(const QString& path, const QString& within) const;
    // The newest entry of files/ whose info file says it came from `original`; none when the
    // Trash holds nothing from there.
    std::optional<QString> entryFor(const QString& original) const;
    // Puts a trashed entry (a path in files/) back where its info file says it came from,
    // unless something else stands there now.
    Result<QString> putBack(const QString& trashed) const;
    struct Emptied final {
        // Never below 0: another program may fill the Trash meanwhile.
        qint64 freed = 0;
        // What the Trash holds afterwards.
        qint64 left = 0;
        bool operator==(const Emptied&) const = default;
    };
    // Removes every entry of files/ and info/: a link goes as a link, a mount inside stays. Nothing
    // when files/ cannot be listed.
    std::optional<Emptied> empty(std::stop_token stop = {}) const;

    // Whether `path`, with links resolved, is `root` or lies inside it.
    static bool liesInside(const QString& path, const QString& root);

private:
    QString m_root;
};

} // namespace tavrin
