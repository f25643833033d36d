#pragma once

// What the main window shows of the settings: the Settings list and the page of each section
// ("settings:" routes).

namespace tavrin {

class MainRegistry;

void registerSettingsViews(MainRegistry& registry);

} // namespace tavrin
