#pragma once

// The one way anything is deleted for good. The walk goes by directory descriptors: every folder
// is opened relative to the one above it without following links, so a folder swapped for a link
// while the walk runs is refused, never followed; links themselves are unlinked. It never leaves
// the file system and mount of the folder it starts from: a mount point below is skipped, not
// emptied. Whatever stays behind is listed with its reason.

#include <QString>

#include <stop_token>
#include <vector>

namespace tavrin::RemovalWalker {

struct Skipped final {
    // For showing; a name that is no UTF-8 shows replacement marks.
    QString path;
    QString reason;
    bool operator==(const Skipped&) const = default;
};

struct Report final {
    // The path is gone: it was there and the walk removed it, nothing skipped, not stopped.
    bool removed = false;
    // Allocated bytes freed and entries unlinked. A file linked more than once counts when its
    // last link goes, so only when every link of it lay in what was removed.
    qint64 bytes = 0;
    qint64 entries = 0;
    // The allocated bytes of files unlinked here that links elsewhere keep on the disk, each
    // file once: a size measured before the removal counted them, but nothing of them was freed.
    qint64 keptByOtherLinks = 0;
    bool stopped = false;
    std::vector<Skipped> skipped;

    // The first thing skipped and its reason, and how many more; empty when nothing was.
    QString summary() const;
    // What a removal measured at `measured` bytes beforehand gave back to the disk: never more
    // than the bytes it freed.
    qint64 freedOf(qint64 measured) const;
};

// Deletes `path` (a file, a link, or a folder with everything in it) for good. `path` must lie
// strictly below `root` once both are cleaned; `root` is opened as given (links followed: it is
// the caller's own anchor), every folder below it without following links and on the root's own
// mount.
// The first of the skipped and its reason, and how many more; empty for none.
QString summaryOf(const std::vector<Skipped>& skipped);

Report removeBelow(const QString& root, const QString& path, std::stop_token stop = {});
// The same for the program's own folders, anchored at the path's parent folder.
Report removeTree(const QString& path, std::stop_token stop = {});
// Deletes everything inside `folder` and keeps the folder; `removed` says it is empty now.
Report emptyFolder(const QString& folder, std::stop_token stop = {});

} // namespace tavrin::RemovalWalker
