/*
 * Defines the category that the header declares, under the name used in log filter rules.
 */
#include "HarniskRunApp/RunAppLog.h"

namespace tavrin::runapp {

Q_LOGGING_CATEGORY(lcRunApp, "tavrin.runapp")

} // namespace tavrin::runapp
