#pragma once

// The keypad bridge in the application: its slice, what its keys read and open, its settings
// pane and the launch step that starts it.

namespace tavrin {

class MainRegistry;
struct SettingsSection;

void registerKeypadViews(MainRegistry& registry);
// The N3 row of the settings and its pane's heading.
SettingsSection keypadSettingsSection();

} // namespace tavrin
