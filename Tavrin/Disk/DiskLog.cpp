/*
 * Defines the category once, for the sources that log through it.
 */
#include "Tavrin/Disk/DiskLog.h"

namespace tavrin {

Q_LOGGING_CATEGORY(lcDisk, "tavrin.disk")

} // namespace tavrin
