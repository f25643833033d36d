/*
 * Moves a mission through its states one event at a time, and converts missions and steps to and
 * from JSON. Mission::advance works on its own copy: it handles the events that end or interrupt a
 * run itself and hands the ones that name a step to applyStepEvent. Such an event takes effect
 * only when stepIn finds the step in the status the event expects, so a late or repeated one
 * changes nothing but updatedAt. closeIfDone sets the mission to Done once no step is pending,
 * running or gated.
 */
#include "Tavrin/Records/Mission.h"

#include "common/Dates.h"
#include "common/JsonFields.h"

#include <algorithm>

namespace tavrin {

namespace {

using Status = MissionStep::Status;
using State = Mission::State;
using Kind = MissionOutcome::Kind;

// Done, Failed and Cancelled are the closed states; stopRunningSteps leaves them alone, so a
// cancel that arrives after Done does not overwrite it.
bool isOpen(State state)
{
    return state == State::Planned || state == State::Running || state == State::Gated || state == State::Paused;
}

// Red and skipped steps count as finished just as green ones do, and a mission without steps
// closes at once. With work left, the state stays as it was.
void closeIfDone(Mission& mission)
{
    const bool left = std::any_of(mission.steps.begin(), mission.steps.end(), [](const MissionStep& step) {
        return step.status == Status::Pending || step.status == Status::Running || step.status == Status::Gated;
    });
    if (!left)
        mission.state = State::Done;
}

// The named step when it is in `required` status.
MissionStep* stepIn(Mission& mission, const QUuid& id, Status required)
{
    const auto it = std::find_if(mission.steps.begin(), mission.steps.end(),
                                 [&](const MissionStep& step) { return step.id == id; });
    // An unknown id and a wrong status both give null, which the callers take as "ignore the
    // event". The pointer leads into mission.steps and holds only while that vector is not
    // resized.
    return it != mission.steps.end() && it->status == required ? &*it : nullptr;
}

// Failure, budget and cancel act on every running step and end an open mission.
void stopRunningSteps(Mission& mission, Status to, const std::optional<QString>& evidence, State end)
{
    for (MissionStep& step : mission.steps) {
        // Pending and gated steps keep their status.
        if (step.status != Status::Running)
            continue;
        step.status = to;
        // Budget and cancel pass no text, so the step keeps the evidence it had; a failure
        // replaces it.
        if (evidence)
            step.evidence = evidence;
    }
    // This does not depend on a running step having been found, so a mission that is only planned
    // can be cancelled too.
    if (isOpen(mission.state))
        mission.state = end;
}

void applyStepEvent(Mission& m, const MissionOutcome& o)
{
    switch (o.kind) {
    case Kind::StepStarted:
        if (auto* step = stepIn(m, o.stepId, Status::Pending)) {
            step->status = Status::Running;
            // A gated mission stays gated when another step starts; it still waits for the user.
            if (m.state == State::Planned || m.state == State::Paused)
                m.state = State::Running;
        }
        break;
    case Kind::ApprovalRequired:
        if (auto* step = stepIn(m, o.stepId, Status::Pending)) {
            step->status = Status::Gated;
            m.state = State::Gated;
        }
        break;
    case Kind::GateApproved:
        if (auto* step = stepIn(m, o.stepId, Status::Gated)) {
            step->status = Status::Running;
            m.state = State::Running;
        }
        break;
    case Kind::Verdict:
        if (auto* step = stepIn(m, o.stepId, Status::Running)) {
            step->evidence = o.text;
            // A red verdict pauses the mission rather than failing it: starting another pending
            // step sets it running again.
            if (!o.green) {
                step->status = Status::Red;
                m.state = State::Paused;
            } else if (step->verify == MissionStep::Verify::User) {
                // The agent's green verdict is not enough here. The step waits as gated until
                // UserVerified turns it green or StepSkipped drops it.
                step->status = Status::Gated;
                m.state = State::Gated;
            } else {
                step->status = Status::Green;
                // Running has to be set before closeIfDone, which only ever changes the state to
                // Done. With one more step pending the mission stays running; after the last one
                // it ends as Done.
                m.state = State::Running;
                closeIfDone(m);
            }
        }
        break;
    case Kind::UserVerified:
        if (auto* step = stepIn(m, o.stepId, Status::Gated)) {
            const QString confirmed = QStringLiteral("confirmed externally");
            step->status = Status::Green;
            // Evidence "tests pass" becomes "tests pass · confirmed externally"; without earlier
            // evidence the confirmation stands alone.
            step->evidence = step->evidence ? *step->evidence + QStringLiteral(" · ") + confirmed : confirmed;
            m.state = State::Running;
            closeIfDone(m);
        }
        break;
    case Kind::StepSkipped:
        if (auto* step = stepIn(m, o.stepId, Status::Gated)) {
            step->status = Status::Skipped;
            m.state = State::Running;
            closeIfDone(m);
        }
        break;
    default:
        break;
    }
}

// A step stored without "verify" is read with the member's default, Verify::Agent.
constexpr auto missionStepFields = json::fields<MissionStep>(
    json::field(u"id", &MissionStep::id), json::field(u"title", &MissionStep::title),
    json::field(u"instruction", &MissionStep::instruction), json::field(u"done_when", &MissionStep::doneWhen),
    json::field(u"gate", &MissionStep::gate), json::field(u"verify", &MissionStep::verify).orDefault(),
    json::field(u"status", &MissionStep::status), json::field(u"evidence", &MissionStep::evidence));

constexpr auto missionFields = json::fields<Mission>(
    json::field(u"id", &Mission::id), json::field(u"goal", &Mission::goal),
    json::field(u"dimension_key", &Mission::dimensionKey), json::field(u"steps", &Mission::steps),
    json::field(u"state", &Mission::state), json::field(u"created_at", &Mission::createdAt, json::codec::referenceDate),
    json::field(u"updated_at", &Mission::updatedAt, json::codec::referenceDate),
    json::field(u"turns_used", &Mission::turnsUsed));

} // namespace

MissionStep MissionStep::fromJson(const QJsonValue& value)
{
    return missionStepFields.read(value);
}

QJsonObject MissionStep::toJson() const
{
    return missionStepFields.write(*this);
}

Mission Mission::fromJson(const QJsonValue& value)
{
    return missionFields.read(value);
}

QJsonObject Mission::toJson() const
{
    return missionFields.write(*this);
}

Mission Mission::advance(Mission m, const MissionOutcome& o, const QDateTime& now)
{
    switch (o.kind) {
    case Kind::Failed:
        stopRunningSteps(m, Status::Red, o.text, State::Failed);
        break;
    case Kind::BudgetExhausted:
        // The interrupted step goes back to Pending because StepStarted accepts no other status;
        // that event then also takes the mission out of Paused.
        stopRunningSteps(m, Status::Pending, std::nullopt, State::Paused);
        break;
    case Kind::Cancelled:
        stopRunningSteps(m, Status::Pending, std::nullopt, State::Cancelled);
        break;
    case Kind::Completed:
        // The event closes the mission only if no work is left; otherwise the state is unchanged.
        closeIfDone(m);
        break;
    default:
        applyStepEvent(m, o);
        break;
    }
    m.updatedAt = now;
    return m;
}

bool Mission::isActive() const
{
    return isOpen(state);
}

// Skipped steps are not counted, so a Done mission can have fewer green steps than steps.
qsizetype Mission::greenCount() const
{
    return std::count_if(steps.begin(), steps.end(),
                         [](const MissionStep& step) { return step.status == Status::Green; });
}

// Between two steps, when one is green and the next still pending, there is no current step and
// the result is empty.
std::optional<qsizetype> Mission::currentStepIndex() const
{
    for (qsizetype i = 0; i < qsizetype(steps.size()); ++i)
        if (steps[i].status == Status::Running || steps[i].status == Status::Gated)
            return i;
    return std::nullopt;
}

std::optional<MissionStep> Mission::currentStep() const
{
    if (const auto index = currentStepIndex())
        return steps[*index];
    return std::nullopt;
}

} // namespace tavrin
