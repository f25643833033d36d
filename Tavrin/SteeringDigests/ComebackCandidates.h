#pragma once

// The projects worth coming back to: the ranked projects that are neither retired nor frozen,
// eligible for a comeback, and whose steering row is on Continue. Pure.

#include "Tavrin/ReadModel/SteeringItem.h"
#include "Tavrin/Store/PriorityProject.h"

#include <functional>
#include <vector>

namespace tavrin::comebackCandidates {

inline constexpr qsizetype topCount = 3;

// In the ranked order; no limit.
std::vector<PriorityProject> of(const std::vector<PriorityProject>& prioritized,
                                const std::vector<SteeringItem>& items);
// The first three of them.
std::vector<PriorityProject> top(const std::vector<PriorityProject>& prioritized,
                                 const std::vector<SteeringItem>& items);
// The same, each project's steering row looked up by `rowOf` (nullptr: none), so that only the
// ranked projects looked at are read rather than every row.
using RowOf = std::function<const SteeringItem*(const QUuid&)>;
std::vector<PriorityProject> top(const std::vector<PriorityProject>& prioritized, const RowOf& rowOf);

} // namespace tavrin::comebackCandidates
