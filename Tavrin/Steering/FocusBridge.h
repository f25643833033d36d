#pragma once

// What In Progress and Focus add to the automation bridge: the actions "inProgressSet" and
// "focusSet" and the snapshot key "focus.names" (the projects in Focus, in Focus order, joined
// with commas). Registered by SteeringViews.

#include "Tavrin/MainWindow/BridgeAction.h"

namespace tavrin {

extern const BridgeFeature focusBridge;

} // namespace tavrin
