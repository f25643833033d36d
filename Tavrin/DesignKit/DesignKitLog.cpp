/*
 * Defines the single category object that the header's declaration refers to.
 */
#include "Tavrin/DesignKit/DesignKitLog.h"

namespace tavrin {

Q_LOGGING_CATEGORY(lcDesignKit, "tavrin.designkit")

} // namespace tavrin
