/*
 * Defines the category object that the header's macro only declares.
 */
#include "PelorKit/PelorLog.h"

namespace tavrin {

Q_LOGGING_CATEGORY(lcPelor, "tavrin.pelor")

} // namespace tavrin
