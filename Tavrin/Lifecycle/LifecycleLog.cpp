/*
 * Defines the "tavrin.lifecycle" logging category that the matching header declares.
 */
#include "Tavrin/Lifecycle/LifecycleLog.h"

namespace tavrin {

Q_LOGGING_CATEGORY(lcLifecycle, "tavrin.lifecycle")

} // namespace tavrin
