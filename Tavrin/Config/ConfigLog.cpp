/*
 * Defines the log category through which configuration loading and saving report problems.
 */
#include "Tavrin/Config/ConfigLog.h"

namespace tavrin {

Q_LOGGING_CATEGORY(lcConfig, "tavrin.config")

} // namespace tavrin
