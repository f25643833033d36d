/*
 * Defines the logging category once for all sources that log to it.
 */
#include "Tavrin/DevSpace/DevSpaceLog.h"

namespace tavrin {

Q_LOGGING_CATEGORY(lcDevSpace, "tavrin.devspace")

} // namespace tavrin
