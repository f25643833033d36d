#pragma once

// Sizes of folders as the disk usage tool counts them: one `du -sk` run for a whole list. du's
// records are read NUL-ended (-0), so that a path holding a line feed stays one path.

#include <QHash>
#include <QString>
#include <QStringList>

#include <stop_token>

namespace tavrin::DiskUsage {

// Path → bytes; a path without a size is missing. du's totals count even when it ends with a
// failure status (an unreadable subfolder).
QHash<QString, qint64> sizes(const QStringList& paths, std::stop_token stop = {});
// NUL-ended records of kibibytes, a tab and a path (which may hold tabs and line feeds), as
// bytes by path; other records are skipped, and the later of two records of a path wins.
QHash<QString, qint64> parseDu(const QString& text);

} // namespace tavrin::DiskUsage
