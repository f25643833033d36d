#pragma once

// The leftovers' registration: their slice, the "Still Attached" section of the project page
// (after the goals) and their automation actions.

namespace tavrin {

class MainRegistry;

void registerLeftoversViews(MainRegistry& registry);

} // namespace tavrin
