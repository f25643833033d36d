#pragma once

// The TRMNL section of the settings.

#include "Tavrin/MainWindow/SettingsSection.h"

namespace tavrin::trmnlSettings {

SettingsSection section();

} // namespace tavrin::trmnlSettings
