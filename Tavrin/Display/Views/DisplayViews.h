#pragma once

// The e-ink display push in the window: its settings pane in the TRMNL section and the push
// loop, started once the application has launched.

namespace tavrin {

class MainRegistry;

void registerDisplayViews(MainRegistry& registry);

} // namespace tavrin
