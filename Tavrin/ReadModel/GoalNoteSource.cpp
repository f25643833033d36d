/*
 * Answers goal questions through whichever goals feature the read model finds at the moment of the
 * call; absence gives an empty result and not an error.
 */
#include "Tavrin/ReadModel/GoalNoteSource.h"

#include "Tavrin/ReadModel/ProjectReadModel.h"

namespace tavrin {

std::optional<QString> goalNote(const WibbeltStore& store, const QString& path)
{
    const GoalNoteSource* goals = ProjectReadModel::find<GoalNoteSource>(store);
    return goals ? goals->goalNote(path) : std::nullopt;
}

// Subscribes once to the goals attached now, so a caller that runs before they attach gets no
// calls later.
void watchGoalNotes(const WibbeltStore& store, QObject* context, std::function<void()> changed)
{
    if (const GoalNoteSource* goals = ProjectReadModel::find<GoalNoteSource>(store))
        goals->watchGoalNotes(context, std::move(changed));
}

std::optional<OpenGoal> openGoal(const WibbeltStore& store, const QString& path)
{
    const GoalNoteSource* goals = ProjectReadModel::find<GoalNoteSource>(store);
    return goals ? goals->openGoal(path) : std::nullopt;
}

// Has the same limit as watchGoalNotes(), but suits readers that show no days left.
void watchGoals(const WibbeltStore& store, QObject* context, std::function<void()> changed)
{
    if (const GoalNoteSource* goals = ProjectReadModel::find<GoalNoteSource>(store))
        goals->watchGoals(context, std::move(changed));
}

} // namespace tavrin
