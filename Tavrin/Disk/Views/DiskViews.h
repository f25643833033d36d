#pragma once

namespace tavrin {

class MainRegistry;

// The disk's slice, its pages (the areas, the volumes, the advice), the cached maps read at
// start-up, the low-disk notification, its daily-check and refresh steps and its bridge.
void registerDiskViews(MainRegistry& registry);

} // namespace tavrin
