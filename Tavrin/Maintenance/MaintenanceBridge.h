#pragma once

// What the maintenance service adds to the automation bridge: "maintenanceTick", which starts
// one tick and answers at once (a tick already under way makes it do nothing). The maintenance
// record's snapshot keys are the bridge's own. Registered by MaintenanceViews.

#include "Tavrin/MainWindow/BridgeAction.h"

namespace tavrin {

extern const BridgeFeature maintenanceBridge;

} // namespace tavrin
