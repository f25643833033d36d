/*
 * Holds a mission, its steps and the events of a run as plain values compared member by member,
 * with the texts of their enums. A caller builds a MissionOutcome with one of its factories,
 * passes it with the mission and the time to Mission::advance, and goes on with the mission it
 * gets back. Events name a step by its id, not by its position. The EnumText specialisations pair
 * each enumerator with its text, so a new enumerator needs a row there as well.
 */
#pragma once

// A planned mission of a few concrete steps that brings one project to a finished state.
// Every change of state or step status made by a run goes through Mission::advance, a pure
// function; the mission is stored under "mission" in the project's record.

#include "common/EnumText.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace tavrin {

struct MissionStep {
    enum class Gate { Auto, Approval };
    enum class Verify { Agent, User };
    // Gated covers two waits: a pending step that needs approval before it runs, and a running
    // step whose green verdict the user still has to confirm.
    enum class Status { Pending, Running, Green, Red, Gated, Skipped };

    QUuid id;
    QString title;
    QString instruction;
    QString doneWhen;
    // Mission::advance does not read this; a step becomes gated before its start through an
    // ApprovalRequired event.
    Gate gate = Gate::Auto;
    // With User, a green verdict leads to Gated instead of Green.
    Verify verify = Verify::Agent;
    Status status = Status::Pending;
    // Set by a verdict or a failure; the user's confirmation is added to what is there.
    std::optional<QString> evidence;

    static MissionStep fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    bool operator==(const MissionStep&) const = default;
};

// An event of a run, fed to Mission::advance; never stored.
struct MissionOutcome {
    // The first six kinds act on the step named by stepId. The last four concern the mission as a
    // whole, and their factories leave stepId null.
    enum class Kind {
        StepStarted,
        ApprovalRequired,
        GateApproved,
        Verdict,
        UserVerified,
        StepSkipped,
        Failed,
        BudgetExhausted,
        Completed,
        Cancelled
    };

    Kind kind = Kind::Completed;
    QUuid stepId; // the events that name a step
    // Read for a Verdict only; the other factories pass false.
    bool green = false;
    QString text; // the verdict's evidence, or the failure text

    // The braces fill the members in the order they are declared: kind, stepId, green, text.
    // Reordering the members would break these factories.
    static MissionOutcome stepStarted(const QUuid& step) { return {Kind::StepStarted, step, false, {}}; }
    static MissionOutcome approvalRequired(const QUuid& step) { return {Kind::ApprovalRequired, step, false, {}}; }
    static MissionOutcome gateApproved(const QUuid& step) { return {Kind::GateApproved, step, false, {}}; }
    static MissionOutcome verdict(const QUuid& step, bool green, const QString& evidence)
    {
        return {Kind::Verdict, step, green, evidence};
    }
    static MissionOutcome userVerified(const QUuid& step) { return {Kind::UserVerified, step, false, {}}; }
    static MissionOutcome stepSkipped(const QUuid& step) { return {Kind::StepSkipped, step, false, {}}; }
    // The text becomes the evidence of each step that is running at that moment.
    static MissionOutcome failed(const QString& text) { return {Kind::Failed, {}, false, text}; }
    static MissionOutcome budgetExhausted() { return {Kind::BudgetExhausted, {}, false, {}}; }
    static MissionOutcome completed() { return {Kind::Completed, {}, false, {}}; }
    static MissionOutcome cancelled() { return {Kind::Cancelled, {}, false, {}}; }

    bool operator==(const MissionOutcome&) const = default;
};

struct Mission {
    // Paused follows a red verdict or an exhausted budget and can be left again by starting a
    // pending step.
    enum class State { Planned, Running, Gated, Paused, Done, Failed, Cancelled };

    QUuid id;
    QString goal;
    std::optional<QString> dimensionKey;
    // The order matters to currentStepIndex, which returns the first match.
    std::vector<MissionStep> steps;
    State state = State::Planned;
    QDateTime createdAt;
    QDateTime updatedAt;
    // Mission::advance carries this over unchanged.
    qint64 turnsUsed = 0;

    static Mission fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    bool operator==(const Mission&) const = default;

    // The changed copy after one event; `now` becomes updatedAt.
    static Mission advance(Mission mission, const MissionOutcome& outcome, const QDateTime& now);

    bool isActive() const;
    qsizetype greenCount() const;
    // The first step that is running or gated.
    std::optional<MissionStep> currentStep() const;
    // The index refers to `steps` as it is now; look it up again after each advance, which may
    // move the current step.
    std::optional<qsizetype> currentStepIndex() const;
};

template <>
struct EnumText<Mission::State> {
    static constexpr std::pair<Mission::State, const char*> values[] = {
        {Mission::State::Planned, "planned"},    {Mission::State::Running, "running"},
        {Mission::State::Gated, "gated"},        {Mission::State::Paused, "paused"},
        {Mission::State::Done, "done"},          {Mission::State::Failed, "failed"},
        {Mission::State::Cancelled, "cancelled"}};
};

template <>
struct EnumText<MissionStep::Gate> {
    static constexpr std::pair<MissionStep::Gate, const char*> values[] = {{MissionStep::Gate::Auto, "auto"},
                                                                           {MissionStep::Gate::Approval, "approval"}};
};

template <>
struct EnumText<MissionStep::Verify> {
    static constexpr std::pair<MissionStep::Verify, const char*> values[] = {{MissionStep::Verify::Agent, "agent"},
                                                                             {MissionStep::Verify::User, "user"}};
};

template <>
struct EnumText<MissionStep::Status> {
    static constexpr std::pair<MissionStep::Status, const char*> values[] = {
        {MissionStep::Status::Pending, "pending"}, {MissionStep::Status::Running, "running"},
        {MissionStep::Status::Green, "green"},     {MissionStep::Status::Red, "red"},
        {MissionStep::Status::Gated, "gated"},     {MissionStep::Status::Skipped, "skipped"}};
};

} // namespace tavrin
