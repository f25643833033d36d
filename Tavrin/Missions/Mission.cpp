/*
 * Keeps a mission as a value that changes through advance: an outcome goes in with a copy of the
 * mission, and the updated copy comes out. Outcomes about the whole run act on the running steps,
 * the others on one named step, and only if that step has the status the outcome expects. The
 * mission's state follows from these step changes, and closeIfDone ends it once nothing is left to
 * work on. The JSON methods read and write the same keys, so both sides must change together.
 */
#include "Tavrin/Missions/Mission.h"

#include "common/Dates.h"
#include "common/Json.h"

#include <algorithm>

namespace tavrin {

namespace {

using Status = MissionStep::Status;
using State = Mission::State;
using Kind = MissionOutcome::Kind;

// Stored as the canonical upper-case text with hyphens.
QString uuidText(const QUuid& id)
{
    // QUuid writes lower-case digits, hence the conversion.
    return id.toString(QUuid::WithoutBraces).toUpper();
}

QUuid readUuid(const json::ObjectReader& r, const QString& key)
{
    const QString text = r.required<QString>(key);
    const QUuid id = QUuid::fromString(text);
    // fromString answers null for text it cannot parse, so a null id is accepted only if the text
    // really is the all-zero UUID. The length check turns away the form with braces, which has 38
    // characters and would parse.
    if (text.size() != 36 || (id.isNull() && text != QStringLiteral("00000000-0000-0000-0000-000000000000")))
        throw json::DecodeError(QStringLiteral("%1: not a UUID: \"%2\"").arg(key, text));
    return id;
}

bool isOpen(State state)
{
    // Done, Failed and Cancelled are the closed states.
    return state == State::Planned || state == State::Running || state == State::Gated || state == State::Paused;
}

void closeIfDone(Mission& mission)
{
    // Only Pending, Running and Gated steps hold the mission open. With no steps at all any_of is
    // false, so an empty mission closes at once.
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
    // An unknown id and a wrong status both give null, so a repeated outcome has no effect on the
    // step: a second GateApproved finds it Running instead of Gated. The pointer leads into
    // mission.steps and holds only while that vector is not resized.
    return it != mission.steps.end() && it->status == required ? &*it : nullptr;
}

// Failure, budget and cancel act on every running step and end an open mission.
void stopRunningSteps(Mission& mission, Status to, const std::optional<QString>& evidence, State end)
{
    for (MissionStep& step : mission.steps) {
        if (step.status != Status::Running)
            continue;
        step.status = to;
        // Without new evidence the step keeps what it recorded earlier, as with an exhausted
        // budget or a cancel.
        if (evidence)
            step.evidence = evidence;
    }
    // A mission that is already closed keeps its state, even if a running step was changed above.
    if (isOpen(mission.state))
        mission.state = end;
}

void applyStepEvent(Mission& m, const MissionOutcome& o)
{
    switch (o.kind) {
    case Kind::StepStarted:
        if (auto* step = stepIn(m, o.stepId, Status::Pending)) {
            step->status = Status::Running;
            // A Gated mission stays Gated when another step starts; the gate still waits for its
            // answer.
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
            // Stored before the branches, so red, gated and green steps alike keep the verdict's
            // text.
            step->evidence = o.text;
            if (!o.green) {
                step->status = Status::Red;
                m.state = State::Paused;
            } else if (step->verify == MissionStep::Verify::User) {
                // A green verdict is not enough where the user verifies: the step waits at the
                // gate, and UserVerified then turns it Green.
                step->status = Status::Gated;
                m.state = State::Gated;
            } else {
                step->status = Status::Green;
                // Has to come before closeIfDone, which replaces Running with Done after the last
                // step; the other way round Done would be overwritten.
                m.state = State::Running;
                closeIfDone(m);
            }
        }
        break;
    case Kind::UserVerified:
        if (auto* step = stepIn(m, o.stepId, Status::Gated)) {
            const QString confirmed = QStringLiteral("confirmed externally");
            step->status = Status::Green;
            // Adds to the agent's evidence instead of replacing it: "tests pass" becomes "tests
            // pass · confirmed externally".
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

} // namespace

MissionStep MissionStep::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    MissionStep step;
    step.id = readUuid(r, QStringLiteral("id"));
    step.title = r.required<QString>(QStringLiteral("title"));
    step.instruction = r.required<QString>(QStringLiteral("instruction"));
    step.doneWhen = r.required<QString>(QStringLiteral("done_when"));
    step.gate = r.required<Gate>(QStringLiteral("gate"));
    // A stored step without this key reads as Agent, so a green verdict alone completes it.
    step.verify = r.optional<Verify>(QStringLiteral("verify")).value_or(Verify::Agent);
    step.status = r.required<Status>(QStringLiteral("status"));
    step.evidence = r.optional<QString>(QStringLiteral("evidence"));
    return step;
}

QJsonObject MissionStep::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("id"), uuidText(id))
        .set(QStringLiteral("title"), title)
        .set(QStringLiteral("instruction"), instruction)
        .set(QStringLiteral("done_when"), doneWhen)
        .set(QStringLiteral("gate"), gate)
        .set(QStringLiteral("verify"), verify)
        .set(QStringLiteral("status"), status)
        .set(QStringLiteral("evidence"), evidence)
        .object();
}

Mission Mission::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    Mission m;
    m.id = readUuid(r, QStringLiteral("id"));
    m.goal = r.required<QString>(QStringLiteral("goal"));
    m.dimensionKey = r.optional<QString>(QStringLiteral("dimension_key"));
    m.steps = r.required<std::vector<MissionStep>>(QStringLiteral("steps"));
    m.state = r.required<State>(QStringLiteral("state"));
    m.createdAt = r.requiredReferenceDate(QStringLiteral("created_at"));
    m.updatedAt = r.requiredReferenceDate(QStringLiteral("updated_at"));
    m.turnsUsed = r.required<qint64>(QStringLiteral("turns_used"));
    return m;
}

QJsonObject Mission::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("id"), uuidText(id))
        .set(QStringLiteral("goal"), goal)
        .set(QStringLiteral("dimension_key"), dimensionKey)
        .set(QStringLiteral("steps"), steps)
        .set(QStringLiteral("state"), state)
        .setReferenceDate(QStringLiteral("created_at"), createdAt)
        .setReferenceDate(QStringLiteral("updated_at"), updatedAt)
        .set(QStringLiteral("turns_used"), turnsUsed)
        .object();
}

// Works on its own copy of the mission, so the caller must keep the returned value or the change
// is lost.
Mission Mission::advance(Mission m, const MissionOutcome& o, const QDateTime& now)
{
    switch (o.kind) {
    case Kind::Failed:
        stopRunningSteps(m, Status::Red, o.text, State::Failed);
        break;
    case Kind::BudgetExhausted:
        // Running steps go back to Pending, the status StepStarted asks for, so a resumed mission
        // can start them again. Gated steps are left waiting.
        stopRunningSteps(m, Status::Pending, std::nullopt, State::Paused);
        break;
    case Kind::Cancelled:
        stopRunningSteps(m, Status::Pending, std::nullopt, State::Cancelled);
        break;
    case Kind::Completed:
        // The outcome alone does not close the mission: with one step still Pending the state
        // stays as it was.
        closeIfDone(m);
        break;
    default:
        applyStepEvent(m, o);
        break;
    }
    // Stamped even if the outcome matched no step and changed nothing else.
    m.updatedAt = now;
    return m;
}

Mission Mission::advance(const Mission& mission, const MissionOutcome& outcome)
{
    return advance(mission, outcome, dates::now());
}

bool Mission::isActive() const
{
    return isOpen(state);
}

qsizetype Mission::greenCount() const
{
    return std::count_if(steps.begin(), steps.end(),
                         [](const MissionStep& step) { return step.status == Status::Green; });
}

std::optional<qsizetype> Mission::currentStepIndex() const
{
    // The first match in list order wins. Between steps, with none Running or Gated, there is no
    // current step.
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
