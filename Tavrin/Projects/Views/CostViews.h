#pragma once

namespace tavrin {

class MainRegistry;

// The costs list's badge (the month's known total) and "Check Again", the window's cost scan
// at each showing, and the cost notes of the steering views.
void registerCostViews(MainRegistry& registry);

} // namespace tavrin
