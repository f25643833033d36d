#pragma once

// The report list and its pages in the main window: what the background service produced and
// what the phone and the watch ordered.

namespace tavrin {

class MainRegistry;

void registerRovivoViews(MainRegistry& registry);

} // namespace tavrin
