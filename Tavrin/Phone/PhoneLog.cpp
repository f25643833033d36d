/*
 * Defines the logging category that the phone exchange's messages run under.
 */
#include "Tavrin/Phone/PhoneLog.h"

namespace tavrin {

Q_LOGGING_CATEGORY(lcPhone, "tavrin.phone")

} // namespace tavrin
