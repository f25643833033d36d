/*
 * Holds the one definition of the category that KeypadLog.h declares.
 */
#include "Tavrin/Display/Keypad/KeypadLog.h"

namespace tavrin {

Q_LOGGING_CATEGORY(lcKeypad, "tavrin.keypad")

} // namespace tavrin
