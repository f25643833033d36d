/*
 * Defines the single logging category object that the routing header only declares.
 */
#include "Tavrin/Callouts/RoutingLog.h"

namespace tavrin {

Q_LOGGING_CATEGORY(lcRouting, "tavrin.callouts.routing")

} // namespace tavrin
