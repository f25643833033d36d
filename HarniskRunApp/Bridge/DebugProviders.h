#pragma once

// What an application hands to a debug server: at most one provider of each kind, any of them
// absent. A request for an absent provider is answered with an error.

#include "HarniskRunApp/Bridge/ActionProvider.h"
#include "HarniskRunApp/Bridge/AppStateProvider.h"
#include "HarniskRunApp/Bridge/NavigationProvider.h"
#include "HarniskRunApp/Bridge/ScreenshotProvider.h"
#include "HarniskRunApp/Bridge/TopologyProvider.h"

#include <memory>

namespace tavrin {

struct DebugProviders {
    std::shared_ptr<AppStateProvider> state;
    std::shared_ptr<ScreenshotProvider> screenshot;
    std::shared_ptr<NavigationProvider> navigation;
    std::shared_ptr<TopologyProvider> topology;
    std::shared_ptr<ActionProvider> action;
};

} // namespace tavrin
