#include "Tavrin/Goals/ProjectNames.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace tavrin::ProjectNames {

QString of(const std::vector<FolderCache>& folders, const QString& path)
{
    const auto row = std::find_if(folders.begin(), folders.end(), [&](const FolderCache& f) { return f.path == path; });
    return row != folders.end() ? row->displayName : QFileInfo(QDir::cleanPath(path)).fileName();
}

} // namespace tavrin::ProjectNames
