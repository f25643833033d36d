#pragma once

// Which watch folder a project path lies in. A folder holds a path when the path equals the
// folder's path or continues it after a "/": the folder /p/dev does not hold /p/dev-old/x.

#include "Tavrin/Config/WatchFolder.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavrin::watchFolderMatch {

bool holds(const QString& folderPath, const QString& projectPath);
// The first folder, in the configuration's order, that holds the path.
std::optional<WatchFolder> containing(const std::vector<WatchFolder>& folders, const QString& projectPath);
// That folder's switch; true when no folder holds the path.
bool isEnabled(const std::vector<WatchFolder>& folders, const QString& projectPath);
// The last path component of that folder, "—" when no folder holds the path.
QString parentFolderName(const std::vector<WatchFolder>& folders, const QString& projectPath);
// The last component of a folder path, trailing "/" ignored; empty for the root.
QString folderName(const QString& folderPath);

} // namespace tavrin::watchFolderMatch
