#pragma once

// The readable name of what the main window shows, for the beta kit's screen tracking:
// "Still Running › Project › Launch", "Tool › Chat", "Settings › General".

#include "Tavrin/MainWindow/SettingsSection.h"
#include "Tavrin/Store/MainList.h"
#include "Tavrin/Store/ProjectTab.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavrin::screenName {

// A settings pane is named by its section's title among `settings`.
QString of(const std::optional<QString>& selection, MainList list, ProjectTab tab,
           const std::vector<SettingsSection>& settings = {});

} // namespace tavrin::screenName
