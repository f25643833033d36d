#pragma once

// What the prompt library adds to the automation bridge: the action "promptSave" and the
// snapshot keys "prompts.names" and "prompts.linked". Registered by AnalysesViews.

#include "Tavrin/MainWindow/BridgeAction.h"

namespace tavrin {

extern const BridgeFeature promptBridge;

} // namespace tavrin
