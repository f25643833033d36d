#pragma once

namespace tavrin {

class MainRegistry;

// The orchestrator, whole: its store slice, its page (the route "orchestrator"), and its
// automation actions and snapshot keys.
void registerOrchestratorViews(MainRegistry& registry);

} // namespace tavrin
