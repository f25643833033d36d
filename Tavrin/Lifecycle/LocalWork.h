#pragma once

// Work that exists only in a project's folder: changed files, unpushed commits, stashes and
// local secret or database files. Read from git; absent where git gave no usable answer.

#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin {

struct LocalWork final {
    qint64 uncommitted = 0;
    qint64 unpushed = 0;
    qint64 stashes = 0;
    qint64 secretFiles = 0;

    bool operator==(const LocalWork&) const = default;
    bool isEmpty() const { return uncommitted == 0 && unpushed == 0 && stashes == 0 && secretFiles == 0; }

    // "2 unpushed commits", "1 changed file", "3 stashes", "1 local secret or database file":
    // each only when its count is at least 1, in this order.
    QStringList summary() const;

    // The folder's local work now (git status and the local traces); absent when git does not
    // answer or a count stays unknown. The project's own record file at the root never counts.
    // Blocking.
    static std::optional<LocalWork> read(const QString& folder);
    // The changed entries of `git status --porcelain` output, the root record file left out.
    static qint64 changedEntries(const QString& porcelain);
};

} // namespace tavrin
