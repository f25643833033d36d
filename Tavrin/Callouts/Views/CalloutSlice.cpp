#include "Tavrin/Callouts/Views/CalloutSlice.h"

#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Goals/GoalStore.h"
#include "Tavrin/Goals/Goals.h"
#include "Tavrin/Goals/Views/GoalSlices.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Steering/SteeringStore.h"

namespace tavrin {

namespace {

// Looked up at each use: the goals' slice may go before the callouts'.
std::optional<Goal> openGoalOf(const WibbeltStore& store, const QString& path)
{
    const GoalStore* goals = store.findSlice<GoalStore>();
    return goals ? Goals::openGoal(path, goals->goals()) : std::nullopt;
}

} // namespace

CalloutStore& attachCallouts(MainRegistry& registry)
{
    WibbeltStore& store = registry.store();
    if (CalloutStore* attached = store.findSlice<CalloutStore>())
        return *attached;
    GoalStore& goals = attachGoals(registry);
    SteeringStore& steering = registry.attachSlice<SteeringStore>();
    CalloutStore& callouts = registry.attachSlice<CalloutStore>();
    callouts.setGoalLookup([&store](const QString& path) -> std::optional<ProjectFacts::OpenGoal> {
        const std::optional<Goal> goal = openGoalOf(store, path);
        return goal ? std::optional(ProjectFacts::OpenGoal{goal->text, goal->due}) : std::nullopt;
    });
    QObject::connect(&goals, &GoalStore::goalsChanged, &callouts, &CalloutStore::goalsChanged);

    VaultSync& vault = callouts.vault();
    QObject::connect(&steering, &SteeringStore::released, &vault, &VaultSync::scheduleVaultSync);
    vault.setGoalFinder([&store](const QString& path) -> std::optional<VaultStatus::OpenGoal> {
        const std::optional<Goal> goal = openGoalOf(store, path);
        return goal ? std::optional(VaultStatus::OpenGoal{goal->text, goal->due}) : std::nullopt;
    });
    return callouts;
}

} // namespace tavrin
