#pragma once

// What the tool check adds to the automation bridge: "toolCheck" looks for every command-line
// tool and answers "git=2.39.5 gh=missing …". Registered by SettingsViews.

#include "Tavrin/MainWindow/BridgeAction.h"

namespace tavrin {

extern const BridgeFeature toolCheckBridge;

} // namespace tavrin
