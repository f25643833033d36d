#pragma once

// What the orchestrator adds to the automation bridge: its actions ("orchestratorAsk",
// "sessionSend", "orchestratorPrepare") and its snapshot keys ("orchestrator.turns",
// "orchestrator.failed", "orchestrator.running"). Registered by OrchestratorViews.

#include "Tavrin/MainWindow/BridgeAction.h"

namespace tavrin {

extern const BridgeFeature orchestratorBridge;

} // namespace tavrin
