#pragma once

// What the machine's hygiene adds to the automation bridge: the permission scan
// ("freigabenScan") and a sweep of the running work ("runningRefresh"), awaited; and the snapshot
// keys of the agents' rules ("agents.*"), what starts on its own ("autostart.*"), the firewall
// ("security.firewall"), the running work ("running.*") and the load ("load.*"). Registered by
// HygieneViews.

#include "Tavrin/MainWindow/BridgeAction.h"

namespace tavrin {

extern const BridgeFeature hygieneBridge;

} // namespace tavrin
