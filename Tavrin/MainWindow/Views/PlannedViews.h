#pragma once

// What the main window shows today of the features still to come, registered like any
// feature's views: the sidebar rows of their lists, the header actions and badges that read the
// store alone, their tool rows and menu entries, whose pages show the empty state. A feature takes
// its lines over from PlannedViews.cpp when its own views are built; a settings section is only
// ever its feature's own.

namespace tavrin {

class MainRegistry;

void registerPlannedViews(MainRegistry& registry);

} // namespace tavrin
