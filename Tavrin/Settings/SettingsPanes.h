#pragma once

// The settings window's own sections, those that configure the application as a whole: their
// rows in the settings list and the headings their panes start with. A feature declares its
// own section beside its pane.

#include "Tavrin/MainWindow/SettingsSection.h"

#include <QString>

namespace tavrin::settingsPanes {

SettingsSection general();
SettingsSection provider();
SettingsSection notifications();
SettingsSection rovivo();
SettingsSection tools();

// The route that selects a section ("settings:Allgemein").
QString route(const SettingsSection& section);

} // namespace tavrin::settingsPanes
