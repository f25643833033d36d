#pragma once

// The one AI request that finds the themes across the projects: each project's name with its
// short vision, and the JSON the answer is to be. Pure.

#include "Tavrin/Store/FolderCache.h"

#include <QString>

#include <vector>

namespace tavrin::BrainThemePrompt {

// The projects offered: every row whose record is not retired, in the rows' order.
std::vector<FolderCache> eligible(const std::vector<FolderCache>& rows);
// "- NAME: SHORT TEXT", the short text being the report's vision or else the rating's note,
// cut to 220 characters, or "—" when neither says anything.
QString projectLine(const FolderCache& row);
QString build(const std::vector<FolderCache>& projects);

} // namespace tavrin::BrainThemePrompt
