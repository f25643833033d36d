#pragma once

// Missions in the main window: the runner as the store's slice, the project page's "Mission"
// tab, the route "mission" and the mission actions of the automation bridge.

namespace tavrin {

class MainRegistry;

void registerMissionsViews(MainRegistry& registry);

} // namespace tavrin
