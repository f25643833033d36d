#pragma once

// What the disk adds to the automation bridge: the disk map's, the volumes', the memory's,
// the Trash's and the advice's snapshot keys, and the measurements it starts (diskMapScan,
// adviceRefresh, diskCheck), with moving a folder of the map to the Trash and putting it back.

#include "Tavrin/MainWindow/BridgeAction.h"

namespace tavrin {

extern const BridgeFeature diskBridge;

} // namespace tavrin
