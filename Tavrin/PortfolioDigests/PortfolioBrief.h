#pragma once

// Two read-only views of the project cache: the brief of the best-rated projects that prompts
// take as portfolio context, and the projects that came back to life recently. Pure.

#include "Tavrin/Store/FolderCache.h"

#include <QString>

#include <vector>

namespace tavrin::portfolioBrief {

inline constexpr qsizetype maxProjects = 20;
inline constexpr qsizetype noteCharacters = 120;

// "- NAME — NOTE — impact N" for the 20 highest gem scores (stable), one line each.
QString brief(const std::vector<FolderCache>& rows);
// Rows with a rekindled stamp, not retired, last commit at most 30 days ago; latest stamp first.
std::vector<FolderCache> rekindled(const std::vector<FolderCache>& rows);

} // namespace tavrin::portfolioBrief
