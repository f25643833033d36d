#pragma once

// The steering feature in the main window: the lists Continuing, Parked, Stopped, Undecided
// and All with their badges, subtitles and table actions, and the agents' activity read at
// each showing of the window.

namespace tavrin {

class MainRegistry;

void registerSteeringViews(MainRegistry& registry);

} // namespace tavrin
