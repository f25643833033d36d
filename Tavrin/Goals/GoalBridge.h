#pragma once

// What goals add to the automation bridge: the goal sheet ("goalSheet"), setting a goal
// ("goalSet"), marking it reached and extending it ("goalReached", "goalExtend"), through the
// goal store's own actions; and the snapshot keys "goals.set", "goals.texts", "goals.overdue",
// "goals.finish" and "goals.go". Registered by GoalViews.

#include "Tavrin/MainWindow/BridgeAction.h"

namespace tavrin {

extern const BridgeFeature goalBridge;

} // namespace tavrin
