#pragma once

// The automation bridge's mission actions: plan a mission for a project, read a mission's
// state, and start, approve and cancel the runner's mission (those three only in the test
// bundle, as they make the agent work in a repository).

#include "Tavrin/MainWindow/BridgeAction.h"
#include "Tavrin/Records/Mission.h"

#include <optional>

namespace tavrin {

class MissionRunner;

extern const BridgeFeature missionBridge;

namespace MissionBridge {

// The answer of "missionStatus" for `mission`.
ActionResult status(const std::optional<Mission>& mission);

} // namespace MissionBridge
} // namespace tavrin
