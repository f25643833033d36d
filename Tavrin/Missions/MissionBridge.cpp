/*
 * Turns named automation calls into operations on the store's MissionRunner and wraps what comes
 * back in an ActionResult. Planning is a coroutine that answers when the plan is there, while the
 * other actions answer at once. Start and cancel report that the call was made, not what it did,
 * so a caller learns the effect from the status. The actions hold the store by reference or
 * pointer, so it has to outlive them.
 */
#include "Tavrin/Missions/MissionBridge.h"

#include "Tavrin/MainWindow/ActionParameters.h"
#include "Tavrin/Missions/MissionRunner.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QPointer>

namespace tavrin {

namespace {

using Parameters = BridgeAction::Parameters;

// The parameters come by value because the coroutine outlives the call that started it, and a
// reference could dangle after the first wait.
QCoro::Task<ActionResult> generate(WibbeltStore* store, Parameters parameters)
{
    const std::optional<QUuid> project = ActionParameters::projectId(*store, parameters);
    if (!project)
        co_return ActionResult::failed(QStringLiteral("project not found"));
    // Held weakly, as the runner can go away while the plan is being made.
    QPointer<MissionRunner> runner(&store->slice<MissionRunner>());
    QCoro::Task<std::optional<Mission>> planning = runner->generateMission(*project);
    const std::optional<Mission> mission = co_await planning;
    if (mission)
        co_return ActionResult::ok(QStringLiteral("mission generated"),
                                   {{QStringLiteral("goal"), mission->goal},
                                    {QStringLiteral("steps"), QString::number(mission->steps.size())},
                                    {QStringLiteral("state"), enumToString(mission->state)}});
    // A runner that is gone has no error to ask for, so the general message stands in.
    const std::optional<QString> error = runner ? runner->generationError() : std::nullopt;
    co_return ActionResult::failed(error.value_or(QStringLiteral("mission generation failed")));
}

ActionResult readStatus(WibbeltStore& store, const Parameters& parameters)
{
    // The runner's mission is the answer unless the parameters lead to a project; then that
    // project's record decides, even when it holds no mission.
    std::optional<Mission> mission = store.slice<MissionRunner>().activeMission();
    if (ActionParameters::text(parameters, QStringLiteral("project")))
        if (const auto project = ActionParameters::project(store, parameters))
            mission = project->data ? project->data->mission : std::nullopt;
    return MissionBridge::status(mission);
}

// An action on the runner's mission that answers at once with "<name> sent".
BridgeAction control(const QString& name, WibbeltStore& store, void (MissionRunner::*operation)())
{
    // The reply does not depend on the operation's effect: start() returns without doing anything
    // while a run is already driving, and the caller still reads "missionStart sent".
    return BridgeAction::now(ActionClass::changesData, [name, &store, operation](const Parameters&) {
        (store.slice<MissionRunner>().*operation)();
        return ActionResult::ok(name + QStringLiteral(" sent"));
    });
}

// The user's approval at the gate the loop waits at. The loop shows the gate before it waits
// there, and a decision given before then is dropped (the tab's buttons are off until it
// waits): such a call says it was not taken instead of "sent".
BridgeAction approval(WibbeltStore& store)
{
    return BridgeAction::now(ActionClass::changesData, [&store](const Parameters&) {
        MissionRunner& runner = store.slice<MissionRunner>();
        if (!runner.gateWaiting())
            return ActionResult::failed(QStringLiteral("no gate is waiting"));
        runner.approveGate();
        return ActionResult::ok(QStringLiteral("missionApprove sent"));
    });
}

std::map<QString, BridgeAction> actions(WibbeltStore& store)
{
    return {
        {QStringLiteral("missionGenerate"),
         {ActionClass::reads, [&store](Parameters parameters) { return generate(&store, std::move(parameters)); }}},
        {QStringLiteral("missionStatus"),
         BridgeAction::now(ActionClass::reads,
                           [&store](const Parameters& parameters) { return readStatus(store, parameters); })},
        {QStringLiteral("missionStart"), control(QStringLiteral("missionStart"), store, &MissionRunner::start)},
        {QStringLiteral("missionCancel"), control(QStringLiteral("missionCancel"), store, &MissionRunner::cancel)},
        {QStringLiteral("missionApprove"), approval(store)},
    };
}

} // namespace

const BridgeFeature missionBridge{actions, nullptr};

ActionResult MissionBridge::status(const std::optional<Mission>& mission)
{
    if (!mission)
        return ActionResult::failed(QStringLiteral("no mission"));
    // "steps" is the green count over the total, such as "2/5".
    QMap<QString, QString> output{
        {QStringLiteral("state"), enumToString(mission->state)},
        {QStringLiteral("goal"), mission->goal},
        {QStringLiteral("steps"), QStringLiteral("%1/%2").arg(mission->greenCount()).arg(mission->steps.size())},
        {QStringLiteral("turnsUsed"), QString::number(mission->turnsUsed)}};
    // The keys count from 1, so the step at index 0 is "step.1".
    for (std::size_t index = 0; index < mission->steps.size(); ++index)
        output.insert(QStringLiteral("step.%1").arg(index + 1), enumToString(mission->steps[index].status));
    return ActionResult::ok(QStringLiteral("mission: ") + enumToString(mission->state), output);
}

} // namespace tavrin
