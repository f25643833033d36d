/*
 * Defines the logging category once, for all code including the header.
 */
#include "Tavrin/Goals/GoalsLog.h"

namespace tavrin {

Q_LOGGING_CATEGORY(lcGoals, "tavrin.goals")

} // namespace tavrin
