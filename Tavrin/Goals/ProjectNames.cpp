/*
 * Looks up projects in the cached folder list by exact path for naming them, and by part of the
 * name for searching.
 */
#include "Tavrin/Goals/ProjectNames.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace tavrin::ProjectNames {

const FolderCache* watched(const std::vector<FolderCache>& folders, const QString& path)
{
    const auto row = std::find_if(folders.begin(), folders.end(), [&](const FolderCache& f) { return f.path == path; });
    // Points into the caller's vector, so it is valid only while that vector lives unchanged.
    return row != folders.end() ? &*row : nullptr;
}

QString of(const std::vector<FolderCache>& folders, const QString& path)
{
    const FolderCache* row = watched(folders, path);
    // Cleaning the path drops a trailing slash, which would otherwise leave an empty file name:
    // "/work/atlas/" gives "atlas".
    return row ? row->displayName : QFileInfo(QDir::cleanPath(path)).fileName();
}

Line line(const std::vector<FolderCache>& folders, const QString& path)
{
    const QString lead = QStringLiteral("Project: ");
    if (const FolderCache* row = watched(folders, path))
        return {lead + row->displayName, row->id};
    return {lead + of(folders, path) + QStringLiteral(" (no longer in a watched folder)"), std::nullopt};
}

std::vector<FolderCache> matching(const std::vector<FolderCache>& folders, const QString& search)
{
    // Both sides are lowered, so "ATL" finds "Atlas".
    const QString wanted = search.toLower();
    std::vector<FolderCache> hits;
    std::copy_if(folders.begin(), folders.end(), std::back_inserter(hits), [&wanted](const FolderCache& f) {
        return wanted.isEmpty() || f.displayName.toLower().contains(wanted);
    });
    std::stable_sort(hits.begin(), hits.end(), [](const FolderCache& a, const FolderCache& b) {
        return QString::localeAwareCompare(a.displayName.toLower(), b.displayName.toLower()) < 0;
    });
    // Cut after sorting, so the forty kept are the first by name and not the first in the cache.
    if (qsizetype(hits.size()) > pickLimit)
        hits.resize(size_t(pickLimit));
    return hits;
}

} // namespace tavrin::ProjectNames
