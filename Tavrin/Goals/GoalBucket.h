#pragma once

// The sections of the goal timeline, in the order they are shown; the title is the section's
// heading wherever a bucket is shown.

#include <QString>

#include <array>

namespace tavrin {

enum class GoalBucket { Overdue, ThisWeek, Next30Days, Later, Reached };

inline constexpr std::array<GoalBucket, 5> allGoalBuckets = {
    GoalBucket::Overdue, GoalBucket::ThisWeek, GoalBucket::Next30Days, GoalBucket::Later, GoalBucket::Reached};

QString goalBucketTitle(GoalBucket bucket);

} // namespace tavrin
