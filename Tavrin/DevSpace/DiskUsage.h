#pragma once

// Sizes of folders as the disk usage tool counts them (`du -sx`), walked in the process for a whole
// list at once, as background walks (common/SpaceWalker.h: remembered, at idle priority); and the reader of du's own
// NUL-ended records, which the disk map's benchmark uses.

#include <QHash>
#include <QString>
#include <QStringList>

#include <stop_token>

namespace tavrin::DiskUsage {

// Path → bytes of the blocks below it on its own mount; a path without a size is missing, and a file
// linked under two paths counts once. What cannot be read counts nothing, the rest still counts.
// Nothing when the stop or two minutes end the walk. Blocking.
QHash<QString, qint64> sizes(const QStringList& paths, std::stop_token stop = {});
// Whether the tree at `path` holds at least `bytes` as sizes() counts them; the walk ends as soon
// as it is known. Also true when part of the tree cannot be read or the walk is stopped: only a
// whole count can tell that a tree is smaller. Blocking.
bool atLeast(const QString& path, qint64 bytes, std::stop_token stop = {});
// NUL-ended records of kibibytes, a tab and a path (which may hold tabs and line feeds), as
// bytes by path; other records are skipped, and the later of two records of a path wins.
QHash<QString, qint64> parseDu(const QString& text);

} // namespace tavrin::DiskUsage
