#pragma once

// How status lines and pages name a callout, the place it lives in and a project path.

#include "Tavrin/Records/ParaBook.h"
#include "Tavrin/Store/FolderCache.h"
#include "portfolio-library/Callouts/Find.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavrin::CalloutNames {

// "Idea" … "Brand New".
QString typeLabel(ZurufType type);
// The title, else the raw text, on one line, cut to 48 characters and "…".
QString label(const Find& find);
// The display name of the first known project with exactly this path, else the path's last
// component; absent only without a path.
std::optional<QString> projectName(const std::optional<QString>& path, const std::vector<FolderCache>& projects);
// The project's name, else "Area " and the area's name, else "Inbox".
QString placeName(const Find& find, const std::vector<FolderCache>& projects, const ParaBook& book);

} // namespace tavrin::CalloutNames
