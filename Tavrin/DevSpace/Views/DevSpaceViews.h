#pragma once

// The disk offers and the removal queue in the main window: the slice every storage page hands
// its removals to, and its bridge actions and snapshot keys.

namespace tavrin {

class MainRegistry;

void registerDevSpaceViews(MainRegistry& registry);

} // namespace tavrin
