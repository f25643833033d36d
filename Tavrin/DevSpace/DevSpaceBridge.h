#pragma once

// What the disk offers add to the automation bridge: "devSpaceScan" (the developer space's
// measurement and the offer scan, in the background), "offersSeed" (the offer list from a seed file) and "offersFree"
// (queues offers by id, or every offer of some kinds that is not blocked), and the snapshot keys "diskoffers",
// "diskoffers.blocked", "diskoffers.scanning", "free.open", "free.jobs", "free.states" and "free.freed". Registered by
// DevSpaceViews.

#include "Tavrin/MainWindow/BridgeAction.h"

namespace tavrin {

extern const BridgeFeature devSpaceBridge;

} // namespace tavrin
