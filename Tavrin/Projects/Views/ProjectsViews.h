#pragma once

// The projects in the main window: the project table, the project page with its tabs, the project
// report and its panels, and the project bar.

namespace tavrin {

class MainRegistry;

void registerProjectsViews(MainRegistry& registry);

} // namespace tavrin
