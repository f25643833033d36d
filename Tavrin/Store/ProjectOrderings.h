#pragma once

// The fixed orders of the store's project lists. Every sort is stable: equal keys keep the
// order they came in.

#include "Tavrin/Store/FolderCache.h"
#include "Tavrin/Store/GemEntry.h"
#include "Tavrin/Store/PriorityProject.h"

#include <vector>

namespace tavrin::orderings {

// Display names in the user's locale: not byte order, case and accents not ignored, digits
// compared one at a time ("Project10" before "Project2").
bool displayNameBefore(const QString& a, const QString& b);
void sortFolderCache(std::vector<FolderCache>& cache);
// A known id is replaced where it stands (no re-sort, even when its name changed); a new
// one is appended and the whole list sorted, so it lands after rows of an equal name.
void insertOrReplace(std::vector<FolderCache>& cache, FolderCache row);
// Highest priority first.
void sortByPriority(std::vector<PriorityProject>& list);
// The gems to announce with `allowance` notices left today: best score first, as many as
// the allowance permits; none when the allowance is below 1.
std::vector<GemEntry> gemsToAnnounce(std::vector<GemEntry> gems, qint64 allowance);

} // namespace tavrin::orderings
