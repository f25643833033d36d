/*
 * Defines the category that the header declares; its name filters logging.
 */
#include "Tavrin/Beta/BetaLog.h"

namespace tavrin {

Q_LOGGING_CATEGORY(lcBeta, "tavrin.beta")

} // namespace tavrin
