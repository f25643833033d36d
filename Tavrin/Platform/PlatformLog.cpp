/*
 * Defines the logging category that the header only declares.
 */
#include "Tavrin/Platform/PlatformLog.h"

namespace tavrin {

Q_LOGGING_CATEGORY(lcPlatform, "tavrin.platform")

} // namespace tavrin
