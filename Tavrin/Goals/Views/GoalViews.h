#pragma once

namespace tavrin {

class MainRegistry;

// The goal and to-do lists, pages and routes of the main window.
void registerGoalViews(MainRegistry& registry);

} // namespace tavrin
