#include "Tavrin/Hygiene/Views/HygieneViews.h"

#include "Tavrin/Doorman/DoormanStore.h"
#include "Tavrin/Doorman/NeighbourPeers.h"
#include "Tavrin/Hygiene/ProcessSweep.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

void registerHygieneViews(MainRegistry& registry)
{
    WibbeltStore& store = registry.store();
    // The doorman keeps what is running; the sweep is how it finds it.
    DoormanStore& doorman = registry.attachSlice<DoormanStore>(neighbourPeers(store));
    doorman.peers().snapshot = [](const std::vector<SessionWatch::Project>& projects, std::stop_token stop) {
        return Abraeumer::snapshot(projects, stop);
    };
}

} // namespace tavrin
