/*
 * Defines the logging category that the header declares.
 */
#include "Tavrin/Display/Trmnl/TrmnlLog.h"

namespace tavrin {

Q_LOGGING_CATEGORY(lcTrmnl, "tavrin.trmnl")

} // namespace tavrin
