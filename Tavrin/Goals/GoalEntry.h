#pragma once

// A goal with its status on the day the timeline was built.

#include "Tavrin/Goals/Goal.h"
#include "Tavrin/Goals/GoalBucket.h"
#include "Tavrin/Goals/GoalStatus.h"

#include <vector>

namespace tavrin {

struct GoalEntry {
    Goal goal;
    GoalStatus status;

    bool operator==(const GoalEntry&) const = default;
};

struct GoalSection {
    GoalBucket bucket = GoalBucket::Overdue;
    std::vector<GoalEntry> entries;

    bool operator==(const GoalSection&) const = default;
};

} // namespace tavrin
