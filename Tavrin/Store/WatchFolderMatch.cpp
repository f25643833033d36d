#include "Tavrin/Store/WatchFolderMatch.h"

#include <QFileInfo>

namespace tavrin::watchFolderMatch {

bool holds(const QString& folderPath, const QString& projectPath)
{
    if (projectPath == folderPath)
        return true;
    // A folder path that already ends in "/" continues with the next component directly.
    const QString prefix = folderPath.endsWith(QLatin1Char('/')) ? folderPath : folderPath + QLatin1Char('/');
    return projectPath.startsWith(prefix);
}

std::optional<WatchFolder> containing(const std::vector<WatchFolder>& folders, const QString& projectPath)
{
    for (const WatchFolder& folder : folders)
        if (holds(folder.path, projectPath))
            return folder;
    return std::nullopt;
}

bool isEnabled(const std::vector<WatchFolder>& folders, const QString& projectPath)
{
    const auto folder = containing(folders, projectPath);
    return !folder || folder->enabled;
}

QString parentFolderName(const std::vector<WatchFolder>& folders, const QString& projectPath)
{
    const auto folder = containing(folders, projectPath);
    return folder ? folderName(folder->path) : QStringLiteral("—");
}

QString folderName(const QString& folderPath)
{
    QString path = folderPath;
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return QFileInfo(path).fileName();
}

} // namespace tavrin::watchFolderMatch
