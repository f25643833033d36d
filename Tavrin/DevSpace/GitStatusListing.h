#pragma once

// The entries of `git status --porcelain -z`: records ended by NUL, each "XY path", a rename or
// copy followed by the path it came from as a record of its own. git quotes nothing in this
// form, so every name arrives as it is, line feeds, quotes and leading dashes included.

#include <QChar>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin::GitStatusListing {

struct Entry final {
    QChar index;
    QChar worktree;
    // Relative to the repository; a folder ends with "/".
    QString path;
    // Where a renamed or copied entry came from.
    std::optional<QString> origin;

    bool ignored() const { return index == u'!'; }
    bool operator==(const Entry&) const = default;
};

// The entries of the output, or nothing when a record is not git's form or a name holds bytes
// that are not UTF-8 (decoded as U+FFFD, so the file could not be named again).
std::optional<std::vector<Entry>> read(const QString& output);

} // namespace tavrin::GitStatusListing
