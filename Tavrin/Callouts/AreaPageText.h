#pragma once

// What the area page shows of an area: its open callouts, its meta line, the projects offered
// for the search and each callout's note. Pure.

#include "Tavrin/Records/ParaBook.h"
#include "Tavrin/Store/FolderCache.h"
#include "portfolio-library/Callouts/Find.h"

#include <vector>

namespace tavrin::areaPage {

// The area's callouts (placed in it or in one of its projects) that are not closed, in the
// callouts' order.
std::vector<Find> openCallouts(const std::vector<Find>& finds, const ParaBook::Area& area);
// "3 projects · 0 open callouts", "1 project · 1 open callout".
QString meta(const ParaBook::Area& area, qsizetype open);
// At most this many projects are offered for a search.
inline constexpr int suggestionLimit = 8;
// The known projects the area does not hold yet, in the projects' order: what the search picks from.
std::vector<FolderCache> addable(const std::vector<FolderCache>& folders, const ParaBook::Area& area);
// The query as the search compares it: squashed to letters and digits.
QString searchKey(const QString& query);
// Whether a project of that name is offered for the key of a query that is not empty: its
// squashed name contains the key.
bool offers(const QString& name, const QString& key);
// The known projects whose name contains the query, both squashed to letters and digits, that
// the area does not hold yet: at most 8, in the projects' order; none for an empty query.
std::vector<FolderCache> projectSuggestions(const std::vector<FolderCache>& folders, const ParaBook::Area& area,
                                            const QString& query);
// The type label and the project name, those that exist, joined by " · ".
QString calloutNote(const Find& find, const std::vector<FolderCache>& folders);

} // namespace tavrin::areaPage
