#pragma once

// The doorman in the main window: the lists Decide Today, Still Running, What You're Working
// On, Sessions and End of Day with their badges, subtitles and checks, the toolbar's End of Day,
// and the checks each showing of the window starts (running work, sessions, look-alikes).

namespace tavrin {

class MainRegistry;

void registerDoormanViews(MainRegistry& registry);

} // namespace tavrin
