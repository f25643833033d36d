/*
 * Defines the lcKeypad logging category, which Qt's logging rules address as tavrin.keypad.
 */
#include "Tavrin/Display/KeypadLog.h"

namespace tavrin {

Q_LOGGING_CATEGORY(lcKeypad, "tavrin.keypad")

} // namespace tavrin
