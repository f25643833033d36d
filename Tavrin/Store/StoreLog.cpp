/*
 * Defines the category that the header declares, under the name the log shows.
 */
#include "Tavrin/Store/StoreLog.h"

namespace tavrin {

Q_LOGGING_CATEGORY(lcStore, "tavrin.store")

} // namespace tavrin
