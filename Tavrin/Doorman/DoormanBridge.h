#pragma once

// What the doorman adds to the automation bridge: its check over the running sessions
// ("doormanCheck") and merging or dismissing a match ("doormanMerge", "doormanDismiss"); and the
// snapshot keys of the end-of-day list ("evening.*"), the open matches ("doorman.matches") and
// the sessions by project ("sessions.projects"), the end-of-day entries worded as this desktop
// shows them. Registered by DoormanViews.

#include "Tavrin/MainWindow/BridgeAction.h"

namespace tavrin {

extern const BridgeFeature doormanBridge;

} // namespace tavrin
