#pragma once

// Where the Continuing rows read a project's open goal: the goals feature, which builds on
// steering, fills it once (SteeringStore::setGoalNotes). Empty parts read as no goal and no change.

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace tavrin {

struct GoalNoteSource {
    // "Goal: <text> · <status>" for the project of that folder; none without an open goal.
    std::function<std::optional<QString>(const QString& path)> note;
    // Calls `changed` after each change of the goals, as long as `context` lives.
    std::function<void(QObject* context, std::function<void()> changed)> watch;
};

} // namespace tavrin
