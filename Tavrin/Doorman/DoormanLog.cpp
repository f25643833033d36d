/*
 * Defines the category the header declares, once for the whole program.
 */
#include "Tavrin/Doorman/DoormanLog.h"

namespace tavrin {

Q_LOGGING_CATEGORY(lcDoorman, "tavrin.doorman")

} // namespace tavrin
