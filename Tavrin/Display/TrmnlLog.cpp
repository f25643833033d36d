/*
 * Defines the one logging category "tavrin.trmnl", by which its messages can be filtered.
 */
#include "Tavrin/Display/TrmnlLog.h"

namespace tavrin {

Q_LOGGING_CATEGORY(lcTrmnl, "tavrin.trmnl")

} // namespace tavrin
