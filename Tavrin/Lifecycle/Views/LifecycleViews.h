#pragma once

// The project lifecycle in the main window: the Resonances tool, and the GitHub inventory
// brought up to date when the project table comes on screen.

#include <functional>

namespace tavrin {

class MainRegistry;
class WibbeltStore;

void registerLifecycleViews(MainRegistry& registry);

// For pages that show GitHub facts: reloads the inventory when it is older than an hour and
// no load runs; returns at once.
std::function<void()> refreshStaleInventory(WibbeltStore& store);

} // namespace tavrin
