#pragma once

// The case names of the project page's tabs ("overview", "bericht", …), which automation uses
// beside the tabs' labels.

#include "Tavrin/Store/ProjectTab.h"

#include <QString>

#include <optional>

namespace tavrin::ProjectTabName {

QString caseName(ProjectTab tab);
// The first tab whose case name equals `text` exactly or whose label equals it ignoring case.
std::optional<ProjectTab> match(const QString& text);

} // namespace tavrin::ProjectTabName
