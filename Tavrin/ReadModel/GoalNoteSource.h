#pragma once

// Where the Continuing rows and the other readers find a project's open goal: the goals feature
// provides it while its slice lives. Without it a project has no goal and nothing changes.

#include "Tavrin/ReadModel/OpenGoal.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace tavrin {

class WibbeltStore;

class GoalNoteSource {
public:
    // "Goal: <text> · <status>" for the project of that folder; none without an open goal.
    virtual std::optional<QString> goalNote(const QString& path) const = 0;
    // Calls `changed` after each change of the goals and of the day (the days left), as long as
    // `context` lives.
    virtual void watchGoalNotes(QObject* context, std::function<void()> changed) const = 0;
    // The project's open goal; none without one.
    virtual std::optional<OpenGoal> openGoal(const QString& path) const = 0;
    // Calls `changed` after each change of the goals alone, as long as `context` lives.
    virtual void watchGoals(QObject* context, std::function<void()> changed) const = 0;

protected:
    GoalNoteSource() = default;
    ~GoalNoteSource() = default;
    GoalNoteSource(const GoalNoteSource&) = default;
    GoalNoteSource& operator=(const GoalNoteSource&) = default;
};

// The same through the store: none and nothing while no goals are attached.
std::optional<QString> goalNote(const WibbeltStore& store, const QString& path);
void watchGoalNotes(const WibbeltStore& store, QObject* context, std::function<void()> changed);
std::optional<OpenGoal> openGoal(const WibbeltStore& store, const QString& path);
void watchGoals(const WibbeltStore& store, QObject* context, std::function<void()> changed);

} // namespace tavrin
