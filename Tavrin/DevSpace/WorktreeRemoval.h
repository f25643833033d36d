#pragma once

// Removing one agent worktree with git: the record file saved into its branch first, the
// user's local git-ignored files moved to the Trash (and put back when git refuses), and never
// a worktree whose state git cannot confirm.

#include "Tavrin/DevSpace/DiskOffer.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stop_token>

namespace tavrin::WorktreeRemoval {

// Moves a path to the Trash, to be put back at `cameFrom`, and answers where it went, or nothing.
using TrashFunction = std::function<std::optional<QString>(const QString& path, const QString& cameFrom)>;

// What one removal did with the local files of a worktree.
struct TrashedLocal final {
    QString worktree;
    // Where the files are now: in the Trash, or still in the staging folder.
    QString folder;
    QStringList moved;

    // Moves every moved path back into the worktree, then removes `folder` and its Trash entry;
    // each step goes on past its own error.
    void putBack() const;
};

// Nothing when not every file could be moved and trashed (those moved are back already). The
// Trash entry is put back at the worktree's own place, not where the files were gathered.
std::optional<TrashedLocal> trashLocalFiles(const QStringList& paths, const QString& worktree,
                                            const QString& stagingParent, const TrashFunction& trash);
// The bytes freed; 0 when nothing was removed.
qint64 removeWorktree(const DiskOffer& offer, const QString& home, std::stop_token stop = {});
// Where the local files of a removal wait before they go to the Trash.
QString stagingParent();

} // namespace tavrin::WorktreeRemoval
