#pragma once

// The This Computer list as the window shows it: its five folding areas with the rows of each
// (the load rows, the agents' usage, the storage section other features add, the security rows
// and the other machines), the badge's row count, and the fleet read anew at each showing.

#include "Tavrin/Hygiene/Views/MacRows.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"

namespace tavrin {

class HygieneStore;

// The load rows' inputs as the features' machine readings give them.
MacRows::LoadInputs thisComputerLoad(const MainRegistry& registry);

MainListEntry thisComputerEntry(MainRegistry& registry, HygieneStore& hygiene);

} // namespace tavrin
