#pragma once

// Where the Continuing rows and the other readers find a project's open goal: the goals feature
// fills it once (ProjectReadModel::fillGoalNotes). Empty parts read as no goal and no change.

#include "Tavrin/ReadModel/OpenGoal.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace tavrin {

struct GoalNoteSource {
    // "Goal: <text> · <status>" for the project of that folder; none without an open goal.
    std::function<std::optional<QString>(const QString& path)> note;
    // Calls `changed` after each change of the goals and of the day (the days left), as long as
    // `context` lives.
    std::function<void(QObject* context, std::function<void()> changed)> watch;
    // The project's open goal; none without one.
    std::function<std::optional<OpenGoal>(const QString& path)> goal;
    // Calls `changed` after each change of the goals alone, as long as `context` lives.
    std::function<void(QObject* context, std::function<void()> changed)> watchGoals;
};

} // namespace tavrin
