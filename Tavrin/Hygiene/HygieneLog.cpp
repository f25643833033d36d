/*
 * Defines the category once; the header only declares it.
 */
#include "Tavrin/Hygiene/HygieneLog.h"

namespace tavrin {

Q_LOGGING_CATEGORY(lcHygiene, "tavrin.hygiene")

} // namespace tavrin
