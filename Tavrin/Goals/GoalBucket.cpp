/*
 * Maps each timeline section to its fixed English heading.
 */
#include "Tavrin/Goals/GoalBucket.h"

namespace tavrin {

QString goalBucketTitle(GoalBucket bucket)
{
    switch (bucket) {
    case GoalBucket::Overdue:
        return QStringLiteral("Overdue");
    case GoalBucket::ThisWeek:
        return QStringLiteral("This week");
    case GoalBucket::Next30Days:
        return QStringLiteral("Next 30 days");
    case GoalBucket::Later:
        return QStringLiteral("Later");
    case GoalBucket::Reached:
        return QStringLiteral("Reached");
    }
    // Reached only by a value outside the enumerators; without a default case, compilers can warn
    // about an unhandled one.
    return {};
}

} // namespace tavrin
