#pragma once

// The machine's hygiene in the main window: the process sweep behind the doorman's Still
// Running and End of Day lists.

#include "Tavrin/MainWindow/Views/MainRegistry.h"

namespace tavrin {

void registerHygieneViews(MainRegistry& registry);

} // namespace tavrin
