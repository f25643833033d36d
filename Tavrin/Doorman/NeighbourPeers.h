#pragma once

// The doorman's peers as the application has them: the steering slice's rows, decisions and
// agent activity, the steering's name stems and the resonance's word overlap. The steering slice
// is looked up at each use, so the two slices may be attached in either order; without it the
// doorman sees no rows and records no merge.

#include "Tavrin/Doorman/DoormanPeers.h"

namespace tavrin {

class WibbeltStore;

DoormanPeers neighbourPeers(WibbeltStore& store);

} // namespace tavrin
