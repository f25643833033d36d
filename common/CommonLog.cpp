/*
 * Defines the one category object that CommonLog.h declares for its users.
 */
#include "common/CommonLog.h"

namespace tavrin {

Q_LOGGING_CATEGORY(lcCommon, "tavrin.common")

} // namespace tavrin
