#pragma once

// Mail in the main window: the slice, the Mail list and its sidebar group and badge, the page
// of each mail route, the start-up step and the automation bridge's mail actions and keys.

namespace tavrin {

class MainRegistry;

void registerMailViews(MainRegistry& registry);

} // namespace tavrin
