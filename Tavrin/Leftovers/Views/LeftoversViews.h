#pragma once

// The leftovers' registration: their slice, the "Still Attached" section of the project page
// (after the goals) and their automation actions. The package is built from the reports of
// `hygiene` and `devSpace`.

namespace tavrin {

class DevSpaceStore;
class HygieneStore;
class MainRegistry;

void registerLeftoversViews(MainRegistry& registry, HygieneStore& hygiene, DevSpaceStore& devSpace);

} // namespace tavrin
