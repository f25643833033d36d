#pragma once

// Everything a mission says to an agent and reads back: the prompt that asks for a plan, the
// plan answer turned into a mission, the first message of a driving session, the work order of
// one step and the agent's verdict on it. Pure functions: no input or output, no state.

#include "Tavrin/Goals/Goal.h"
#include "Tavrin/Missions/PlanRaw.h"
#include "Tavrin/Missions/StepVerdict.h"
#include "Tavrin/Records/Mission.h"

#include <QString>

#include <optional>

namespace tavrin {

struct ProjectContext;
struct ReEntryReport;

namespace MissionPlanner {

// How many steps a mission keeps at most, and how much of the project context a prompt carries.
inline constexpr qsizetype maxSteps = 8;
inline constexpr qsizetype contextBytes = 6000;

QString planPrompt(const QString& projectName, const std::optional<ReEntryReport>& report,
                   const ProjectContext& context, const std::optional<Goal>& goal, const QString& workingStyle);

// A new planned mission from the plan answer: the usable steps (title and instruction not blank),
// the first eight of them; absent when the goal is blank or no step is usable.
std::optional<Mission> buildMission(const PlanRaw& plan, const QDateTime& now);

QString bootstrapPrompt(const Mission& mission, const ProjectContext& context);
// The work order of the step at `index` (from 0) of `total`.
QString stepPrompt(const MissionStep& step, qsizetype index, qsizetype total);

// The agent's verdict: the last JSON object of the reply whose status is one of the eight known
// words, so that an object the agent quotes earlier in its reply never decides the step.
std::optional<StepVerdict> parseVerdict(const QString& reply);

} // namespace MissionPlanner
} // namespace tavrin
