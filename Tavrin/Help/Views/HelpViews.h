#pragma once

namespace tavrin {

class MainRegistry;

// The help: its tool page, the discoveries made by moving through the window, the route
// "main"'s start tab and question, and its part of the automation bridge.
void registerHelpViews(MainRegistry& registry);

} // namespace tavrin
