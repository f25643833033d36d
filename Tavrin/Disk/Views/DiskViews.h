#pragma once

namespace tavrin {

class DevSpaceStore;
class MainRegistry;

// The disk's slice, its pages (the areas, the volumes, the advice), the cached maps read at
// start-up, the low-disk notification, its daily-check and refresh steps and its bridge; its
// offers, removals and disk report are `devSpace`'s.
void registerDiskViews(MainRegistry& registry, DevSpaceStore& devSpace);

} // namespace tavrin
