#pragma once

// How goals and to-dos name the project folder they belong to.

#include "Tavrin/Store/FolderCache.h"

#include <QString>

#include <vector>

namespace tavrin::ProjectNames {

// The cached project's name for that exact path, else the path's last component.
QString of(const std::vector<FolderCache>& folders, const QString& path);

} // namespace tavrin::ProjectNames
