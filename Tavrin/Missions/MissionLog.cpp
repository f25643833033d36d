/*
 * Defines the category that the header declares, once for the program.
 */
#include "Tavrin/Missions/MissionLog.h"

namespace tavrin {

Q_LOGGING_CATEGORY(lcMissions, "tavrin.missions")

} // namespace tavrin
