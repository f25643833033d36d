#pragma once

// The doorman in the main window: the lists Decide Today, Still Running, What You're Working
// On, Sessions and End of Day with their badges, subtitles and checks, the toolbar's End of Day,
// and the checks each showing of the window starts (running work, sessions, look-alikes).

#include "Tavrin/MainWindow/Views/MainRegistry.h"

namespace tavrin {

// After the agents' views, whose Sessions list it gives its badge, subtitle and checks.
void registerDoormanViews(MainRegistry& registry);

} // namespace tavrin
