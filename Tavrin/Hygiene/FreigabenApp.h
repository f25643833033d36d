#pragma once

// One app with all the permissions it holds, where it comes from and the project it belongs to.

#include "Tavrin/Hygiene/FreigabenGrant.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavrin::Freigaben {

struct App {
    enum class Origin { apple, programme, homebrew, projekt, agent, sonstiges, fehlt };

    QString client;
    bool isPath = false;
    QString name;
    std::optional<QString> path;
    Origin origin = Origin::sonstiges;
    std::optional<QString> project;
    bool projectDormant = false;
    std::optional<QString> verdict; // "Continue", "Park", "Stop" or "Merge"
    std::vector<Grant> grants;

    // Whether its permissions can be taken back from here: an app named by its id, not the system's.
    bool revocable() const;
    bool operator==(const App&) const = default;
};

QString toString(App::Origin origin);
std::optional<App::Origin> originFromString(const QString& text);

} // namespace tavrin::Freigaben
