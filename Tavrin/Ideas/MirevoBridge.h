#pragma once

// The idea sending for the automation bridge: "mirevoOpen", "mirevoSend", "mirevoFill" and
// "mirevoClose", which run only in the test bundle and only while the service is the local
// one, and the thirteen "mirevo." keys of the sender the tool page shows (absent without one).

#include "Tavrin/MainWindow/BridgeAction.h"

namespace tavrin {

extern const BridgeFeature mirevoBridge;

} // namespace tavrin
