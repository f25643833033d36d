#pragma once

// The goals the goal and to-do benchmarks share, on one fixed day in Berlin (Wednesday
// 9 December 2026, 15:30, weeks from Monday): due days spread over eight months around it,
// one goal in seven reached lately. Goal n's values depend on n only.

#include "Tavrin/Goals/Goal.h"
#include "bench/support/QuickMode.h"
#include "common/LocalCalendar.h"

#include <QDateTime>

#include <vector>

namespace tavrin::bench::SampleGoals {

// The portfolio both benchmarks measure, and how they time it: each figure is the best of
// `repeats` runs of `rebuilds` rebuilds.
inline const int goalCount = sized(500, 30);
inline const int todoCount = sized(2000, 100);
inline const int rebuilds = sized(20, 2);
inline const int repeats = sized(3, 1);

const LocalCalendar& calendar();
// The moment every benchmark of goals and to-dos runs at.
const QDateTime& now();

std::vector<Goal> goals(int count);

} // namespace tavrin::bench::SampleGoals
