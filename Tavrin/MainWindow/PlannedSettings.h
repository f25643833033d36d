#pragma once

// The settings sections of the features still to come: their rows stand in the settings list
// and their panes say that they are not there yet (PlannedViews registers them). A feature
// takes its section over when its own pane is built.

#include "Tavrin/MainWindow/SettingsSection.h"

#include <QString>

#include <vector>

namespace tavrin::plannedSettings {

struct Planned {
    SettingsSection section;
    // The one line the pane shows below its heading.
    QString notThereYet;
};

// The sections still planned, in the list's order (Mail, whose pane the mail feature registers).
const std::vector<Planned>& all();

} // namespace tavrin::plannedSettings
