#include "Tavrin/Callouts/Views/CalloutSlice.h"

#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/ReadModel/GoalNoteSource.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"

namespace tavrin {

CalloutStore& attachCallouts(MainRegistry& registry)
{
    WibbeltStore& store = registry.store();
    if (CalloutStore* attached = store.findSlice<CalloutStore>())
        return *attached;
    CalloutStore& callouts = registry.attachSlice<CalloutStore>();
    // The phone's project facts and the PARA projects list name each project's open goal; a
    // view that shows them follows the goals' own signal. Both are read from the store's read
    // model at each use: the goals' slice may go before the callouts'.
    callouts.facts().setGoalLookup(
        [&store](const QString& path) -> std::optional<ProjectFacts::OpenGoal> {
            const std::optional<OpenGoal> goal = openGoal(store, path);
            return goal ? std::optional(ProjectFacts::OpenGoal{goal->text, goal->due}) : std::nullopt;
        },
        [&store](QObject* context, std::function<void()> changed) { watchGoals(store, context, std::move(changed)); });

    VaultSync& vault = callouts.vault();
    QObject::connect(&ProjectReadModel::of(store), &ProjectReadModel::decisionWritten, &vault,
                     &VaultSync::scheduleVaultSync);
    vault.setGoalFinder([&store](const QString& path) -> std::optional<VaultStatus::OpenGoal> {
        const std::optional<OpenGoal> goal = openGoal(store, path);
        return goal ? std::optional(VaultStatus::OpenGoal{goal->text, goal->due}) : std::nullopt;
    });
    return callouts;
}

} // namespace tavrin
