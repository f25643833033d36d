#pragma once

// How goals and to-dos name the project folder they belong to.

#include "Tavrin/Store/FolderCache.h"

#include <QString>

#include <vector>

namespace tavrin::ProjectNames {

// The first cached project with that exact path, or none.
const FolderCache* watched(const std::vector<FolderCache>& folders, const QString& path);

// The cached project's name for that exact path, else the path's last component.
QString of(const std::vector<FolderCache>& folders, const QString& path);

inline constexpr qsizetype pickLimit = 40;

// The projects a picker offers for a search: every one whose name holds the text (all for an
// empty text), by name without regard to case, at most forty.
std::vector<FolderCache> matching(const std::vector<FolderCache>& folders, const QString& search);

} // namespace tavrin::ProjectNames
