#pragma once

// Asks the main window for the goal editor: a goal to change, or a new goal, optionally preset
// to one project. A fresh id per request, so that asking twice for the same goal opens the
// editor anew.

#include "Tavrin/Goals/Goal.h"

#include <QUuid>

#include <optional>

namespace tavrin {

struct GoalSheetRequest {
    QUuid id = QUuid::createUuid();
    std::optional<Goal> goal;
    std::optional<QUuid> project; // a new goal's project, by the project's id

    bool operator==(const GoalSheetRequest&) const = default;
};

} // namespace tavrin
