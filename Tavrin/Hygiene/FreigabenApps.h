#pragma once

// The apps of one permission scan: the grants gathered per client, each app located, named,
// tied to the project it lies in, and sorted with what needs a look first. Reads the disk
// (whether a program is there, an installed app's name); blocking.

#include "Tavrin/Hygiene/AgentRightsScan.h"
#include "Tavrin/Hygiene/FreigabenApp.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavrin::Freigaben {

// Where an app named by its id is installed: its Flatpak folder, the user's before the system's.
std::optional<QString> appLocation(const QString& client, const QString& home);

// `grants`: the user's, then the machine's.
std::vector<App> apps(const std::vector<Grant>& grants, const QString& home,
                      const std::vector<AgentRights::Project>& projects);

} // namespace tavrin::Freigaben
