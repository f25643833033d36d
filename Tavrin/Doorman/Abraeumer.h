#pragma once

// The stopping of containers and simulators the sweep found (ReadModel/RunningSnapshot.h).
// Finding that work, and stopping a dev server, is the process sweep's job, which the store is
// handed. Every stop blocks.

#include "Tavrin/ReadModel/RunningSnapshot.h"

#include <vector>

namespace tavrin::Abraeumer {

// `docker stop` with every id in one run (60 s); false for an empty list or without docker.
bool stop(const std::vector<Container>& containers);
// `xcrun simctl shutdown <udid>` (60 s); false when the tool is missing or fails.
bool shutdown(const Simulator& simulator);

} // namespace tavrin::Abraeumer
