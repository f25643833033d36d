#include "Tavrin/Records/RecordsLog.h"

namespace tavrin {

Q_LOGGING_CATEGORY(recordsLog, "tavrin.records")

} // namespace tavrin
