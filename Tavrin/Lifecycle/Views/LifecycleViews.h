#pragma once

// The project lifecycle in the main window: the Resonances tool.

namespace tavrin {

class MainRegistry;

void registerLifecycleViews(MainRegistry& registry);

} // namespace tavrin
