#pragma once

#include "Tavrin/MainWindow/Views/MainRegistry.h"

namespace tavrin {

// The Cloudflare pages: the slice (its snapshot read once the projects are known), the
// Cloudflare list with its badge and "Read Again", and the bridge's scan and keys.
void registerCloudflareViews(MainRegistry& registry);

} // namespace tavrin
