#pragma once

// What the Cloudflare pages add to the automation bridge: the action "cloudflareScan" and the
// snapshot keys "cloudflare.zones", "cloudflare.workers", "cloudflare.findings" and
// "cloudflare.source". Registered by CloudflareViews.

#include "Tavrin/MainWindow/BridgeAction.h"

namespace tavrin {

extern const BridgeFeature cloudflareBridge;

} // namespace tavrin
