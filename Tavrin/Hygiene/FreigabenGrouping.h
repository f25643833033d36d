#pragma once

// The grants of one scan gathered per app, the furthest-reaching first, and where an app comes from.

#include "Tavrin/Hygiene/FreigabenApp.h"

#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace tavrin::Freigaben {

// Per client: its grants by priority, then service; rows of one service keep their order.
std::map<QString, std::vector<Grant>> group(const std::vector<Grant>& grants);

// `home` without a trailing "/". Never projekt: that is the scan's to say.
App::Origin origin(const QString& client, const std::optional<QString>& path, const QString& home);

} // namespace tavrin::Freigaben
