#pragma once

// The settings section of the phone exchange.

#include "Tavrin/MainWindow/SettingsSection.h"

namespace tavrin::phoneSettings {

SettingsSection section();

} // namespace tavrin::phoneSettings
