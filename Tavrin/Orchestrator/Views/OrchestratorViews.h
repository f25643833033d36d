#pragma once

namespace tavrin {

class MainRegistry;
class UsageStore;

// The orchestrator, whole: its store slice, its page (the route "orchestrator"), and its
// automation actions and snapshot keys; it sends to and shows the sessions of `usage`.
void registerOrchestratorViews(MainRegistry& registry, UsageStore& usage);

} // namespace tavrin
