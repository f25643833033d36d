/*
 * Defines the one lcUsage category that the header declares to its includers.
 */
#include "Tavrin/Usage/UsageLog.h"

namespace tavrin {

Q_LOGGING_CATEGORY(lcUsage, "tavrin.usage")

} // namespace tavrin
