#pragma once

// The ranked list of projects: how one cached project is rated for attention, and the order
// of the whole list (most urgent first, ties in the cache's display-name order).

#include "Tavrin/Config/WibbeltConfig.h"
#include "Tavrin/Store/FolderCache.h"
#include "Tavrin/Store/PriorityProject.h"

#include <vector>

namespace tavrin::priorityList {

PriorityProject rate(const FolderCache& row, const WibbeltConfig& config);
// One row per cached project, in the cache's order, then sorted by priority (stable).
std::vector<PriorityProject> prioritized(const std::vector<FolderCache>& cache, const WibbeltConfig& config);
// The label for days without a commit; empty below 30 days.
QString idleLabel(qint64 staleDays);

} // namespace tavrin::priorityList
