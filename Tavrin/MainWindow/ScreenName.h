#pragma once

// The readable name of what the main window shows, for the beta kit's screen tracking:
// "Still Running › Project › Launch", "Tool › Chat", "This Mac › Settings".

#include "Tavrin/Store/MainList.h"
#include "Tavrin/Store/ProjectTab.h"

#include <QString>

#include <optional>

namespace tavrin::screenName {

QString of(const std::optional<QString>& selection, MainList list, ProjectTab tab);

} // namespace tavrin::screenName
