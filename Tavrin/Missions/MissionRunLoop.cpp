// The run loop of MissionRunner: from the start of a run through the step cycles to its end.

#include "Tavrin/AI/ClaudeCodeCLI.h"
#include "Tavrin/AI/CodexCLI.h"
#include "Tavrin/Missions/MissionLog.h"
#include "Tavrin/Missions/MissionPlanner.h"
#include "Tavrin/Missions/MissionRunner.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Cancelled.h"
#include "common/StatusText.h"
#include "common/Text.h"
#include "common/WibbeltLogger.h"

#include <QCoro/QCoroSignal>
#include <QPointer>

#include <algorithm>
#include <typeinfo>

namespace tavrin {

namespace {

using Status = MissionStep::Status;
using State = Mission::State;

// Counted in graphemes, so a cut does not split a character. The interruption prefix that
// failRun() may add comes on top of this limit.
constexpr qsizetype failureTextLimit = 160;
constexpr qsizetype statusTextLimit = 60;
// The step's own turn gets half an hour; the follow-up, which asks for nothing but a verdict, gets
// ten minutes.
constexpr int stepSeconds = 1800;
constexpr int followUpSeconds = 600;

// Speaks of "the last step" without naming it and does not repeat the work order, since the work
// may already be done. It therefore needs an agent that still has the conversation.
const QString verdictFollowUp = QStringLiteral(
    "Your reply contained no verdict JSON. Answer now ONLY with the verdict for the last step — no "
    "Markdown, no explanation:\n{\"status\":\"done|blocked\",\"evidence\":\"<proof or reason>\"}");
const QString noVerdict = QStringLiteral("The agent returned no usable verdict after work may have occurred.");

QString accomplished()
{
    return QStringLiteral("Mission accomplished ") + statusText::successMark();
}

QString accomplishedStatus(const QString& name)
{
    return QStringLiteral("🎯 ") + name + QStringLiteral(": mission accomplished ") + statusText::successMark();
}

QString budgetLine()
{
    return QStringLiteral("Turn budget used up (%1) — mission paused.").arg(MissionRunner::turnBudget);
}

// The pointer leads into the mission's own steps and is invalid once the mission is replaced. An
// unknown id gives null; the callers here dereference without a test and so rely on the step
// staying in the mission.
const MissionStep* stepOf(const Mission& mission, const QUuid& id)
{
    const auto found = std::ranges::find(mission.steps, id, &MissionStep::id);
    return found == mission.steps.end() ? nullptr : &*found;
}

} // namespace

// Does nothing without an active mission or while a run is driving, so a second call does not set
// a second loop on the same mission.
void MissionRunner::start()
{
    if (!m_activeMission || !m_activeMission->isActive() || m_isDriving)
        return;
    setLiveLine(QStringLiteral("Preparing mission …"));
    // Set before runLoop(), which runs at once up to its first wait and may already have cleared
    // the flag when it returns here.
    setDriving(true);
    // A stop once requested cannot be taken back, so a new run needs a new source; the old one
    // would end it at once after a cancel.
    m_loopStop = std::stop_source();
    runLoop(m_loopStop.get_token());
}

// The run works on its own copy of the mission; this hands the present state to the runner, where
// the rest of the program reads it.
void MissionRunner::publish(const Run& run)
{
    setActiveMission(run.mission);
}

// The frame of this coroutine owns the run, and the functions below work on it by reference, so it
// outlives their waits even when the runner does not.
QCoro::Task<> MissionRunner::runLoop(std::stop_token stop)
{
    QPointer self(this);
    const auto found = activeProject();
    if (found && m_activeMission) {
        Run run{*found, *m_activeMission, {}};
        try {
            QCoro::Task<RunEnd> driving = drive(run, stop);
            co_await driving;
        } catch (const Cancelled&) {
            // a cancel, or the runner going: cancel() has set the mission as it must stay
        }
        // The runner may have been destroyed during the wait, and then no member may be touched.
        if (!self)
            co_return;
    }
    setDriving(false);
}

QCoro::Task<MissionRunner::RunEnd> MissionRunner::drive(Run& run, std::stop_token stop)
{
    QPointer self(this);
    // A coroutine cannot wait inside a catch handler, so the failure is kept here and dealt with
    // after the block.
    std::exception_ptr failure;
    try {
        QCoro::Task<bool> starting = startOfRun(run, stop);
        if (!co_await starting)
            co_return RunEnd::ended;
        QCoro::Task<RunEnd> cycles = stepCycles(run, stop);
        co_return co_await cycles;
    } catch (const Cancelled&) {
        // Caught ahead of the general handler, so that a cancel is not recorded as a failure.
        throw;
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (!self || stop.stop_requested())
        throw Cancelled(); // a stopped run changes nothing further
    QString description;
    QString kind;
    // Thrown again just to read it: the text and the type's name are copied out, because failRun()
    // needs them across its waits.
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        description = QString::fromUtf8(error.what());
        kind = QString::fromLatin1(typeid(error).name());
    }
    QCoro::Task<> failing = failRun(run, description, kind, stop);
    co_await failing;
    co_return RunEnd::ended;
}

// Suspends until a decision is given. Nothing of the runner is touched after the wait; the callers
// test whether it still lives before they go on.
QCoro::Task<GateDecision> MissionRunner::waitForGate(std::stop_token stop)
{
    // A run stopped before it got here shows no gate and reads as cancelled.
    if (stop.stop_requested())
        co_return GateDecision::cancel;
    m_gateWaiting = true;
    Q_EMIT runnerChanged();
    const GateDecision decision = co_await qCoro(this, &MissionRunner::gateResolved);
    co_return decision;
}

void MissionRunner::resolveGate(GateDecision decision)
{
    if (!m_gateWaiting)
        return;
    // Cleared before the signal, because the loop resumes inside the emit and may reach its next
    // gate there. Clearing it afterwards would wipe out that new gate, and its decision would be
    // dropped.
    m_gateWaiting = false;
    Q_EMIT gateResolved(decision); // resumes the waiting loop at once
    Q_EMIT runnerChanged();
}

// MARK: - A. The start of a run

QCoro::Task<bool> MissionRunner::startOfRun(Run& run, std::stop_token stop)
{
    QPointer self(this);
    // A reference into the run, so that failRun() finds the mission as it stood when something
    // threw.
    Mission& mission = run.mission;
    // A step still marked running was cut off in an earlier run. How far its work got is unknown,
    // so it is not repeated: the mission is marked as failed and the user has to start it again.
    if (std::ranges::any_of(mission.steps, [](const MissionStep& step) { return step.status == Status::Running; })) {
        mission = advanced(
            std::move(mission),
            MissionOutcome::failed(interruptionPrefix + QStringLiteral("the app stopped during a step")));
        publish(run);
        co_await persist(mission, run.project, stop);
        if (!self)
            throw Cancelled();
        setLiveLine(QStringLiteral("The previous step was interrupted; inspect its effects before continuing."));
        co_return false;
    }
    // Evidence tells the two waits apart: a gated step that has it was worked on and needs the
    // user's confirmation, while one without it is still waiting for approval to begin.
    const auto waiting = std::ranges::find_if(mission.steps, [](const MissionStep& step) {
        return step.status == Status::Gated && step.evidence.has_value();
    });
    if (waiting != mission.steps.end()) {
        // Copied, as replacing the mission below invalidates the iterator.
        const QUuid id = waiting->id;
        setLiveLine(QStringLiteral("The completed step is waiting for your external confirmation."));
        const GateDecision decision = co_await waitForGate(stop);
        if (!self)
            throw Cancelled();
        if (decision == GateDecision::cancel)
            co_return false;
        // Whatever is neither a cancel nor a skip confirms the step, a plain approval included.
        mission = advanced(std::move(mission),
                           decision == GateDecision::skip ? MissionOutcome::stepSkipped(id)
                                                          : MissionOutcome::userVerified(id));
        publish(run);
        co_await persist(mission, run.project, stop);
        if (!self)
            throw Cancelled();
    }
    // Checked before the agent is set up, so a mission without turns left does not open a session.
    if (mission.turnsUsed >= turnBudget) {
        mission = advanced(std::move(mission), MissionOutcome::budgetExhausted());
        publish(run);
        setLiveLine(budgetLine());
        co_await persist(mission, run.project, stop);
        co_return false;
    }
    // An approval wait that was interrupted is asked again when the loop reaches its step.
    for (MissionStep& step : mission.steps)
        if (step.status == Status::Gated)
            step.status = Status::Pending;
    // No step is waiting any more after the reset above, so the mission must not say that one is.
    if (mission.state == State::Gated)
        mission.state = State::Paused;
    publish(run);

    QCoro::Task<> setUp = setUpAgent(run, stop);
    co_await setUp;
    // Read after setUpAgent(), not before. The opening message is sent here for Claude alone.
    if (run.agent.backend.kind == MissionBackend::Kind::claude) {
        QCoro::Task<> first = bootstrap(run, stop);
        co_await first;
    }
    mLog(QStringLiteral("Loop started — %1 steps, goal: %2").arg(std::ssize(mission.steps)).arg(mission.goal));
    throwIfCancelled(stop);
    co_return true;
}

// MARK: - B. The step cycles

QCoro::Task<MissionRunner::RunEnd> MissionRunner::stepCycles(Run& run, std::stop_token stop)
{
    QPointer self(this);
    Mission& mission = run.mission;
    const QString name = run.project.name;
    // One cycle handles one step: limits, budget, choice of step, gate, work. Limits and budget
    // come first, so that a run which has to end there has not marked a further step as begun.
    for (;;) {
        throwIfCancelled(stop);
        QCoro::Task<> usage = checkUsageBetweenSteps(run, stop);
        co_await usage;
        throwIfCancelled(stop);
        if (mission.turnsUsed >= turnBudget) {
            mission = advanced(std::move(mission), MissionOutcome::budgetExhausted());
            publish(run);
            setLiveLine(budgetLine());
            setStatus(QStringLiteral("🎯 ") + name + QStringLiteral(": budget used up — mission paused"));
            co_await persist(mission, run.project, stop);
            co_return RunEnd::ended;
        }
        // The first pending step in plan order; steps already settled or skipped are passed over.
        const auto next = std::ranges::find(mission.steps, Status::Pending, &MissionStep::status);
        if (next == mission.steps.end()) {
            mission = advanced(std::move(mission), MissionOutcome::completed());
            publish(run);
            // The state is tested instead of assumed: success is announced if the mission really
            // came out as done.
            if (mission.state == State::Done) {
                setLiveLine(accomplished());
                setStatus(accomplishedStatus(name));
            }
            co_await persist(mission, run.project, stop);
            co_return RunEnd::ended;
        }
        // A copy, because the mission it sits in is moved from and replaced below.
        const MissionStep step = *next;
        // Counted from 1 for the user: the first step has distance 0 and becomes 1.
        const qsizetype n = std::distance(mission.steps.begin(), next) + 1;
        const qsizetype total = std::ssize(mission.steps);
        std::optional<RunEnd> end;
        if (step.gate == MissionStep::Gate::Approval) {
            QCoro::Task<std::optional<RunEnd>> gate = approvalGate(run, step, n, stop);
            end = co_await gate;
            // An absent end means either approved or skipped, and the step's status tells which. A
            // skipped step has no work, so the next cycle begins.
            if (!end.has_value() && stepOf(mission, step.id)->status == Status::Skipped) {
                throwIfCancelled(stop);
                continue;
            }
        } else {
            // Without a gate the step is marked as started here; an approved one was already moved
            // on by approvalGate().
            mission = advanced(std::move(mission), MissionOutcome::stepStarted(step.id));
            publish(run);
        }
        if (!self)
            throw Cancelled();
        if (end)
            co_return *end;
        QCoro::Task<std::optional<RunEnd>> work = workOnStep(run, step.id, n, total, stop);
        end = co_await work;
        if (end)
            co_return *end;
    }
}

// MARK: - C. The approval gate

// Absent when the loop goes on: with the step's work (approved) or with the next cycle (skipped).
QCoro::Task<std::optional<MissionRunner::RunEnd>> MissionRunner::approvalGate(Run& run, const MissionStep& step,
                                                                              qsizetype n, std::stop_token stop)
{
    QPointer self(this);
    Mission& mission = run.mission;
    mission = advanced(std::move(mission), MissionOutcome::approvalRequired(step.id));
    publish(run);
    setLiveLine(QStringLiteral("Step %1 is waiting for your approval.").arg(n));
    // The status line named the step before; it says what the mission waits for now.
    setStatus(QStringLiteral("🎯 %1: step %2 is waiting for your approval").arg(run.project.name).arg(n));
    mLog(QStringLiteral("Step %1: gate — waiting for approval (%2)").arg(n).arg(step.title));
    // Stored before the wait: if the app closes meanwhile, the next run finds the step gated
    // without evidence, makes it pending and asks again.
    co_await persist(mission, run.project, stop);
    if (!self)
        throw Cancelled();
    const GateDecision decision = co_await waitForGate(stop);
    if (!self)
        throw Cancelled();
    switch (decision) {
    // The mission is left as it is here; the run just reports that it was cancelled.
    case GateDecision::cancel:
        mLog(QStringLiteral("Mission cancelled at the gate (step %1)").arg(n));
        co_return RunEnd::cancelled;
    case GateDecision::skip:
        mission = advanced(std::move(mission), MissionOutcome::stepSkipped(step.id));
        publish(run);
        mLog(QStringLiteral("Step %1: skipped by the user").arg(n));
        co_await persistReadingLimits(run, stop);
        co_return std::nullopt;
    case GateDecision::approve:
    case GateDecision::userVerified:
        break;
    }
    // The reading from before the wait may have gone stale, or a new one come, while the user
    // decided: the limits are read again before the work starts. A limit reached now ends the
    // run with the step still waiting, so that no work is taken as begun.
    run.limits.reset();
    QCoro::Task<> usage = checkUsageBetweenSteps(run, stop);
    co_await usage;
    throwIfCancelled(stop);
    // Published but not yet stored; workOnStep() stores it ahead of the agent's work.
    mission = advanced(std::move(mission), MissionOutcome::gateApproved(step.id));
    publish(run);
    mLog(QStringLiteral("Step %1: approved").arg(n));
    co_return std::nullopt;
}

// MARK: - D. Working on a step

QCoro::Task<std::optional<MissionRunner::RunEnd>> MissionRunner::workOnStep(Run& run, QUuid stepId, qsizetype n,
                                                                            qsizetype total, std::stop_token stop)
{
    QPointer self(this);
    throwIfCancelled(stop);
    Mission& mission = run.mission;
    // A copy, since the mission is replaced after the verdict while the turn's texts are built
    // from the step.
    const MissionStep step = *stepOf(mission, stepId);
    const QString agent = run.agent.backend.displayName();
    const QString projectName = run.project.name;
    // Said once the running step is stored, and only then: a save that fails ends the run
    // before the step is announced or worked on.
    auto announce = [this, agent, projectName, n, total, title = step.title] {
        // The title is filled in last, as a later arg() would also replace a marker such as "%1"
        // inside it.
        setLiveLine(QStringLiteral("%1 · Step %2/%3: %4").arg(agent).arg(n).arg(total).arg(title));
        setStatus(QStringLiteral("🎯 %1: %2, step %3/%4 — %5").arg(projectName, agent).arg(n).arg(total).arg(title));
        mLog(QStringLiteral("Step %1/%2 started: %3").arg(n).arg(total).arg(title));
    };
    // n counts from 1, but stepPrompt() takes an index from 0.
    const QString prompt = MissionPlanner::stepPrompt(step, n - 1, total);
    const QString label = QStringLiteral("Step %1").arg(n);
    // One trip to the pool a step: the running step is stored ahead of the agent, the verdict
    // right after it.
    QCoro::Task<TurnEnd> working = turn(run, prompt, stepSeconds, label, stop, persistBeforeWork(run, stop, announce),
                                        settleVerdict(run, stepId, stop));
    TurnEnd end = co_await working;
    if (!self)
        throw Cancelled();
    throwIfCancelled(stop);
    // A turn that came back counts, with or without a verdict; one that threw does not get here.
    mission.turnsUsed += 1;
    // The follow-up is a turn of its own and needs one left: with a budget of 10, a ninth turn
    // could be followed by a tenth, but the tenth by none.
    if (!end.settled && mission.turnsUsed <= turnBudget - 1 && run.agent.backend.kind == MissionBackend::Kind::claude) {
        mLog(QStringLiteral("Step %1: no verdict — follow-up turn").arg(n));
        const QString followUpLabel = QStringLiteral("Step %1 verdict follow-up").arg(n);
        // Nothing is stored ahead of this turn, as the running step was stored before the first.
        QCoro::Task<TurnEnd> asking = turn(run, verdictFollowUp, followUpSeconds, followUpLabel, stop, {},
                                           settleVerdict(run, stepId, stop));
        end = co_await asking;
        if (!self)
            throw Cancelled();
        throwIfCancelled(stop);
        mission.turnsUsed += 1;
    }
    // Work may have been done, so the step is neither repeated nor called green: the throw ends
    // the run. The error type follows the agent that was used.
    if (!end.settled) {
        if (run.agent.backend.kind == MissionBackend::Kind::claude)
            throw ClaudeCodeCLI::CLIError::failed(noVerdict);
        throw CodexCLI::CLIError::failed(noVerdict);
    }
    const StepVerdict& verdict = end.settled->verdict;
    mLog(QStringLiteral("Step %1: verdict %2 — %3")
             .arg(n)
             .arg(verdict.green ? QStringLiteral("green") : QStringLiteral("red"), verdict.evidence));
    // Replaces the run's copy as a whole, so the turn count goes on from what the settled mission
    // carries and not from the additions above.
    mission = std::move(end.settled->mission);
    publish(run);
    // Taken out before the next line gives the saved record away.
    run.limits = std::move(end.settled->saved.limits);
    keepSaved(std::move(end.settled->saved), run.project.name);
    QCoro::Task<std::optional<RunEnd>> acting = actOnVerdict(run, stepId, n, stop);
    co_return co_await acting;
}

// MARK: - E. After the verdict

QCoro::Task<std::optional<MissionRunner::RunEnd>> MissionRunner::actOnVerdict(Run& run, QUuid stepId, qsizetype n,
                                                                              std::stop_token stop)
{
    QPointer self(this);
    Mission& mission = run.mission;
    const QString name = run.project.name;
    const QString evidence = stepOf(mission, stepId)->evidence.value_or(QString());
    // The agent's verdict is in, but the step also needs the user's word.
    if (mission.state == State::Gated) {
        setLiveLine(QStringLiteral("Step %1 is waiting for your external confirmation.").arg(n));
        setStatus(QStringLiteral("🎯 %1: step %2 is waiting for your confirmation").arg(name).arg(n));
        mLog(QStringLiteral("Step %1: verify:user — waiting for external confirmation").arg(n));
        run.limits.reset(); // a reading may go stale, or a new one come, while the user decides
        const GateDecision decision = co_await waitForGate(stop);
        if (!self)
            throw Cancelled();
        if (decision == GateDecision::cancel) {
            mLog(QStringLiteral("Mission cancelled at external confirmation (step %1)").arg(n));
            co_return RunEnd::cancelled;
        }
        // As in startOfRun(), anything but cancel and skip confirms the step.
        const bool skipped = decision == GateDecision::skip;
        mission = advanced(std::move(mission),
                           skipped ? MissionOutcome::stepSkipped(stepId) : MissionOutcome::userVerified(stepId));
        mLog(skipped ? QStringLiteral("Step %1: skipped by the user").arg(n)
                     : QStringLiteral("Step %1: confirmed externally").arg(n));
        publish(run);
        co_await persistReadingLimits(run, stop); // the limits as they stand after the wait
        if (!self)
            throw Cancelled();
    }
    // Tested after the confirmation as well as straight after a verdict, because the user's
    // decision can also bring the mission to its end. The live line shows the evidence in full,
    // the status line a short form.
    if (mission.state == State::Paused) {
        setLiveLine(QStringLiteral("Paused: ") + evidence);
        setStatus(QStringLiteral("🎯 ") + name + QStringLiteral(": paused — ")
                  + text::graphemePrefix(evidence, statusTextLimit));
        mLog(QStringLiteral("paused: ") + evidence);
        co_return RunEnd::ended;
    }
    if (mission.state == State::Done) {
        setLiveLine(accomplished());
        setStatus(accomplishedStatus(name));
        mLog(
            QStringLiteral("MISSION ACCOMPLISHED %1 (%2 turns)").arg(statusText::successMark()).arg(mission.turnsUsed));
        co_return RunEnd::ended;
    }
    throwIfCancelled(stop);
    // Absent tells stepCycles() to go on with the next cycle.
    co_return std::nullopt;
}

// MARK: - F. Failures

QCoro::Task<> MissionRunner::failRun(Run& run, QString description, QString kind, std::stop_token stop)
{
    Mission& mission = run.mission;
    // Asked before the mission is advanced, which may change the step's status. The prefix marks a
    // failure in the middle of a step, whose effects may need a look.
    const bool running = std::ranges::any_of(mission.steps,
                                             [](const MissionStep& step) { return step.status == Status::Running; });
    const QString text = (running ? interruptionPrefix : QString())
        + text::graphemePrefix(description, failureTextLimit);
    mission = advanced(std::move(mission), MissionOutcome::failed(text));
    publish(run);
    setLiveLine(statusText::failure(text));
    // The user gets the short text, while the log line carries the whole description and the type
    // of the error.
    m_store.reportFailure(lcMissions(),
                          QStringLiteral("Mission ") + run.project.name + QStringLiteral(": ")
                              + text::graphemePrefix(text, statusTextLimit),
                          QStringLiteral("mission loop %1: %2(%3)").arg(run.project.name, kind, description),
                          QtCriticalMsg);
    // Comes last, so that the failure is already shown while the save is under way.
    co_await persist(mission, run.project, stop);
}

} // namespace tavrin
