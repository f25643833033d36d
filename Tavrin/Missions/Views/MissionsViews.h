#pragma once

// Missions in the main window: the runner as the store's slice, the project page's "Mission"
// tab, the route "mission" and the mission actions of the automation bridge. The tab's "Measure
// Again" runs the project's deep analysis through `analyzeAgain`.

#include "Tavrin/Missions/Views/MissionView.h"

namespace tavrin {

class MainRegistry;

void registerMissionsViews(MainRegistry& registry, MissionView::AnalyzeAgain analyzeAgain);

} // namespace tavrin
