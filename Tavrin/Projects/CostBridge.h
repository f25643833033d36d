#pragma once

// What the cost radar adds to the automation bridge: a scan that answers with the number of
// projects ("costScan"), setting an amount ("costSet"), and the snapshot keys "costs.projects"
// (its projects in the order of the costs list), "costs.known" and "costs.unknown" (the month's
// total). Registered by ProjectsViews.

#include "Tavrin/MainWindow/BridgeAction.h"

namespace tavrin {

extern const BridgeFeature costBridge;

} // namespace tavrin
