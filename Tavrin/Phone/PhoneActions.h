#pragma once

// What the phone exchange adds to the automation bridge: the snapshot key "zuruf.cloud" (the
// last error of the exchange, "an" while it runs without one, "aus" when it is off).
// Registered by PhoneViews.

#include "Tavrin/MainWindow/BridgeAction.h"

namespace tavrin {

extern const BridgeFeature phoneActions;

} // namespace tavrin
