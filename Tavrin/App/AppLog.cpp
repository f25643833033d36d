/*
 * Defines the logging category lcApp under the name "tavrin.app".
 */
#include "Tavrin/App/AppLog.h"

namespace tavrin {

Q_LOGGING_CATEGORY(lcApp, "tavrin.app")

} // namespace tavrin
