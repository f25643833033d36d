#pragma once

// What the project table adds to the automation bridge: ticking rows as the table's check boxes
// do ("tickRows", the projects named by comma) and opening a project in the editor, as its row
// menu does ("openEditor"). Registered by ProjectsViews.

#include "Tavrin/MainWindow/BridgeAction.h"

namespace tavrin {

extern const BridgeFeature projectTableBridge;

} // namespace tavrin
