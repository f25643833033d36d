#pragma once

// What the phone exchange adds to the automation bridge: the snapshot key "zuruf.cloud" (the
// last error of the exchange, "an" while it runs without one, "aus" when it is off), the count
// and the newest of the remote-order cards ("remote.count", "remote.last.*"), and the actions
// that hand in a spoken order ("remoteOrder", from the watch unless `source` says otherwise),
// answer the newest card ("remoteAnswer", `choice`) and undo it ("remoteUndo").
// Registered by PhoneViews.

#include "Tavrin/MainWindow/BridgeAction.h"

namespace tavrin {

extern const BridgeFeature phoneBridge;

} // namespace tavrin
