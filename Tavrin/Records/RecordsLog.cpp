/*
 * Defines the logging category object that the header only declares.
 */
#include "Tavrin/Records/RecordsLog.h"

namespace tavrin {

Q_LOGGING_CATEGORY(lcRecords, "tavrin.records")

} // namespace tavrin
