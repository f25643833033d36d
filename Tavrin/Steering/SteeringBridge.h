#pragma once

// What steering adds to the automation bridge: the decisions ("steeringAccept",
// "steeringDecide", "steeringUndo") and the snapshot keys of the steering rows ("steering.*",
// "inProgress.names"): the counts, the day's queue, the projects In Progress and one line per
// steering row. Registered by SteeringViews.

#include "Tavrin/MainWindow/BridgeAction.h"

namespace tavrin {

extern const BridgeFeature steeringBridge;

} // namespace tavrin
