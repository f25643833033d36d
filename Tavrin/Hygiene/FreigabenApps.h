#pragma once

// The apps of one permission scan: the grants gathered per client, each app located, named,
// tied to the project it lies in, and sorted with what needs a look first. Reads the disk
// (whether a program is there, an installed app's name); blocking.

#include "Tavrin/Hygiene/AgentRightsScan.h"
#include "Tavrin/Hygiene/FreigabenApp.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrin::Freigaben {

// Where an app named by its id is installed: its Flatpak folder, the user's before the system's.
std::optional<QString> appLocation(const QString& client, const QString& home);

// `grants`: the user's, then the machine's. `appIds`: the application ids each project's folder
// builds, by the folder; an app that lies in no project's folder belongs to the project that
// builds its id.
std::vector<App> apps(const std::vector<Grant>& grants, const QString& home,
                      const std::vector<AgentRights::Project>& projects,
                      const QHash<QString, QStringList>& appIds = {});

} // namespace tavrin::Freigaben
