#pragma once

// The doorman in the main window: the lists Decide Today, Still Running, What You're Working
// On, Sessions and End of Day with their badges, subtitles and checks, the toolbar's End of Day,
// and the checks each showing of the window starts (running work, sessions, look-alikes).

#include "Tavrin/MainWindow/Views/MainRegistry.h"

namespace tavrin {

class WibbeltStore;

void registerDoormanViews(MainRegistry& registry);
// The badge, subtitle, checks and watch of one of the doorman's lists, for a feature that
// shows the list's rows (the agents' views show Sessions).
MainListEntry doormanListEntry(WibbeltStore& store, MainList list);

} // namespace tavrin
