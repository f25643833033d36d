#pragma once

// Sizes of folders as the disk usage tool counts them: one `du -sk` run for a whole list.

#include <QHash>
#include <QString>
#include <QStringList>

#include <stop_token>

namespace tavrin::DiskUsage {

// Path → bytes; a path without a size is missing. du's totals count even when it ends with a
// failure status (an unreadable subfolder).
QHash<QString, qint64> sizes(const QStringList& paths, std::stop_token stop = {});
// Lines of kibibytes, a tab and a path (which may hold tabs); others are skipped.
QHash<QString, qint64> parseDu(const QString& text);

} // namespace tavrin::DiskUsage
