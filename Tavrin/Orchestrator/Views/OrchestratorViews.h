#pragma once

namespace tavrin {

class MainRegistry;

// The orchestrator's page, for the route "orchestrator".
void registerOrchestratorViews(MainRegistry& registry);

} // namespace tavrin
