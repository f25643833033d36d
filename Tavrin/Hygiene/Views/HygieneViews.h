#pragma once

// The machine's hygiene in the main window: the process sweep behind the doorman's Still
// Running and End of Day lists.

#include "Tavrin/MainWindow/Views/MainRegistry.h"

namespace tavrin {

class CleanupStore;

// The list of what is left to clear and its pages show `cleanup`.
void registerHygieneViews(MainRegistry& registry, CleanupStore& cleanup);

} // namespace tavrin
