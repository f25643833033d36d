#pragma once

// The steering row of the project a running session works in: the cached project whose folder
// holds the session's folder (the deepest), as the sessions list and a session's page name it.

#include "Tavrin/ReadModel/SteeringItem.h"

#include <QString>

#include <optional>

namespace tavrin {

class WibbeltStore;

// None when no cached project holds `folder`, the project has no row or no steering is attached.
std::optional<SteeringItem> sessionProjectRow(const WibbeltStore& store, const QString& folder);

} // namespace tavrin
