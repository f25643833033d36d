#pragma once

// The two projects the Today view names: the one to finish next, because an open goal points
// at it and it is being continued, and the one to let go, because it is ready to archive or
// clearly proposed for stopping.

#include "Tavrin/Goals/Goal.h"
#include "Tavrin/ReadModel/SteeringItem.h"
#include "Tavrin/ReadModel/SteeringTallies.h"

#include <optional>
#include <utility>
#include <vector>

namespace tavrin::Goals {

// The first continued, unfrozen project that the open goals point at, walking the goals
// earliest due first and each goal's projects in their order; with that goal.
std::optional<std::pair<SteeringItem, Goal>> finishPick(const std::vector<Goal>& goals,
                                                        const std::vector<SteeringItem>& items);
// The stalest project ready to archive; else the stalest clear stop proposal on the user's own
// repository. Rows without stale days come last; ties keep the rows' order. From `kept` where
// those hold for the rows at `now`, else from a pass over every row.
std::optional<SteeringItem> goPick(const std::vector<SteeringItem>& items, const QDateTime& now,
                                   const SteeringTallies* kept = nullptr);

} // namespace tavrin::Goals
