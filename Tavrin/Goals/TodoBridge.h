#pragma once

// What to-dos add to the automation bridge: adding and ticking a to-do ("todoAdd", "todoDone")
// and opening the editor for a new one ("todoSheet"), through the to-do store's own
// operations; and the snapshot keys "todos.open" and "todos.due". Registered by TodoViews.

#include "Tavrin/MainWindow/BridgeAction.h"

namespace tavrin {

extern const BridgeFeature todoBridge;

} // namespace tavrin
