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
    attachGoals(registry); // before the callouts, whose lookups read them
    SteeringStore& steering = registry.attachSlice<SteeringStore>();
    CalloutStore& callouts = registry.attachSlice<CalloutStore>();
    // The phone's project facts and the PARA projects list name each project's open goal; a
    // view that shows them follows the goals' own signal.
    callouts.setGoalLookup(
        [&store](const QString& path) -> std::optional<ProjectFacts::OpenGoal> {
            const std::optional<Goal> goal = openGoalOf(store, path);
            return goal ? std::optional(ProjectFacts::OpenGoal{goal->text, goal->due}) : std::nullopt;
        },
        [&store](QObject* context, std::function<void()> changed) {
            if (const GoalStore* goals = store.findSlice<GoalStore>())
                QObject::connect(goals, &GoalStore::goalsChanged, context, std::move(changed));
        });

    VaultSync& vault = callouts.vault();
    QObject::connect(&steering, &SteeringStore::released, &vault, &VaultSync::scheduleVaultSync);
    vault.setGoalFinder([&store](const QString& path) -> std::optional<VaultStatus::OpenGoal> {
        const std::optional<Goal> goal = openGoalOf(store, path);
        return goal ? std::optional(VaultStatus::OpenGoal{goal->text, goal->due}) : std::nullopt;
    });
    return callouts;
}

} // namespace tavrin
