#pragma once

// The projects worth coming back to: the ranked projects that are neither retired nor frozen,
// eligible for a comeback, and whose steering row is on Continue. Pure.

#include "Tavrin/ReadModel/SteeringItem.h"
#include "Tavrin/Store/PriorityProject.h"

#include <vector>

namespace tavrin::comebackCandidates {

inline constexpr qsizetype topCount = 3;

// In the ranked order; no limit.
std::vector<PriorityProject> of(const std::vector<PriorityProject>& prioritized,
                                const std::vector<SteeringItem>& items);
// The first three of them.
std::vector<PriorityProject> top(const std::vector<PriorityProject>& prioritized,
                                 const std::vector<SteeringItem>& items);

} // namespace tavrin::comebackCandidates
