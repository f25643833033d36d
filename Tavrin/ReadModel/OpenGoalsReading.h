#pragma once

// The open goals as the e-ink display and the keypad list them: the goals' slice provides it
// while it lives; without it there is no goal.

#include "Tavrin/ReadModel/DisplayRecords.h"

#include <vector>

namespace tavrin {

class OpenGoalsReading {
public:
    // The open goals by due date.
    virtual std::vector<DisplayGoal> openGoals() const = 0;

protected:
    OpenGoalsReading() = default;
    ~OpenGoalsReading() = default;
    OpenGoalsReading(const OpenGoalsReading&) = default;
    OpenGoalsReading& operator=(const OpenGoalsReading&) = default;
};

} // namespace tavrin
