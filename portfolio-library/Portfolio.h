#pragma once

// The watched portfolio: the projects found in the watch folders with their records, the
// repository tests and path helpers, and the lookup of a project an agent names.

#include "portfolio-library/ProjectRecord.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>
#include <vector>

namespace tavrin {

class Portfolio {
public:
    struct Found {
        ProjectRecord project;
    };
    struct Ambiguous {
        std::vector<ProjectRecord> projects;
    };
    struct None {};
    using Match = std::variant<Found, Ambiguous, None>;

    QStringList roots;
    std::vector<ProjectRecord> projects;
    // The folders at the depths searched whose names are not UTF-8, as shown (each bad byte as
    // U+FFFD): no path names them, so they are left out, and said so.
    QStringList leftOut;

    // The defaults domain served when none is named: the application's release identifier.
    static QString defaultDomain();

    // A folder with a `.git` folder, or a `.git` file that is no linked worktree's pointer.
    static bool isRepo(const QString& folder);
    // The text of a `.git` file points into another repository's worktrees.
    static bool isLinkedWorktree(const QString& gitFileText);
    // The nearest repository above `path` (the path itself and "/" are never tested).
    static std::optional<QString> containingRepo(const QString& path);
    // Begins with "/" or "~".
    static bool isPath(const QString& text);
    // A leading "~" (alone or before "/") becomes the home folder; nothing else changes.
    static QString expandTilde(const QString& path);
    // Tilde expanded, cleaned and with symbolic links resolved (as far as the path exists).
    static QString normalize(const QString& path);

    // Enabled watch folders from the configuration kept in `domain`, in stored order.
    static QStringList watchFolders(const QString& domain);
    // Every repository under the roots, each loaded once, sorted by name.
    static Portfolio load(const QStringList& roots);
    // What one search below `root` finds, in one look at each folder: the repositories at most
    // two levels below it (the root alone when it is one), and the folders at the depths searched
    // whose names are not UTF-8, as shown.
    struct Search {
        QStringList repositories;
        QStringList undecodable;
    };
    static Search search(const QString& root);
    // search(root).repositories.
    static QStringList repoPaths(const QString& root);
    // search(root).undecodable.
    static QStringList undecodableFolders(const QString& root);
    // Plain folders below `root` that hold no repository, for pointing at them in the app.
    static QStringList foldersWithoutGit(const QString& root);

    Match find(const QString& query, bool exact) const;

private:
    // The subfolders of `folder` a search looks into, sorted (neither hidden ones, "_Archive"
    // nor bundles); those whose names are not UTF-8 go to `undecodable`, as shown.
    static QStringList subfolders(const QString& folder, QStringList* undecodable = nullptr);
};

} // namespace tavrin
