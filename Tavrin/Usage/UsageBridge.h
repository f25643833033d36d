#pragma once

// What the agents' usage adds to the automation bridge: noting and using free limit resets
// ("savedResetAdd", "savedResetUsed"), reading the limits and token use anew
// ("claudeUsageRefresh") and the running sessions ("sessionsScan"); and the snapshot keys of the
// limits ("claude.*", "codex.*", "resets.*") and of the sessions ("sessions.list",
// "sessions.waiting", "sessions.peeks"). Registered by UsageViews.

#include "Tavrin/MainWindow/BridgeAction.h"

namespace tavrin {

extern const BridgeFeature usageBridge;

} // namespace tavrin
