#pragma once

// The keypad bridge in the application: its slice, what its keys read and open, its settings
// pane and the launch step that starts it.

namespace tavrin {

class MainRegistry;
class TrmnlService;
struct SettingsSection;

// `display`: the push the quick action "Send to TRMNL" starts.
void registerKeypadViews(MainRegistry& registry, TrmnlService& display);
// The N3 row of the settings and its pane's heading.
SettingsSection keypadSettingsSection();

} // namespace tavrin
