/*
 * Writes prompts as lists of lines and turns loosely worded agent answers into strict records. A
 * plan answer is sieved into a mission, whose steps then go out one at a time, and each reply is
 * searched for a verdict. Doubtful words lean towards the user: an unknown gate asks for approval,
 * an unknown check waits for the user, and an unknown status is no verdict. The prompts spell out
 * the JSON keys and words that the readers here accept, so both sides must change together.
 */
#include "Tavrin/Missions/MissionPlanner.h"

#include "Tavrin/AI/JSONRepair.h"
#include "Tavrin/AI/ProjectContext.h"
#include "Tavrin/AI/ReEntryPrompt.h"
#include "Tavrin/Records/Report/ReEntryReport.h"

#include <QLocale>
#include <QStringList>

namespace tavrin::MissionPlanner {
namespace {

// The verdict object as the agent writes it.
struct VerdictAnswer {
    QString status;
    // May be missing; verdictOf() puts a stock text in its place.
    std::optional<QString> evidence;

    static VerdictAnswer fromJson(const QJsonValue& value)
    {
        const json::ObjectReader reader(value);
        return {reader.required<QString>(QStringLiteral("status")),
                reader.optional<QString>(QStringLiteral("evidence"))};
    }
};

// Absent and empty count the same, but a text of blanks alone counts as filled.
bool filled(const std::optional<QString>& text)
{
    return text && !text->isEmpty();
}

// Adds an entry for what the report holds and leaves out what it lacks, so the result can be
// empty.
QStringList reportFacts(const ReEntryReport& report)
{
    QStringList facts;
    if (filled(report.reEntryAction))
        facts << QStringLiteral("Recommended action: ") + *report.reEntryAction;
    if (filled(report.reEntryWhy))
        facts << QStringLiteral("Reason: ") + *report.reEntryWhy;
    if (filled(report.reEntryEffort))
        facts << QStringLiteral("Estimated effort: ") + *report.reEntryEffort;
    if (report.dimensions)
        if (const auto weakest = DimensionScore::weakest(*report.dimensions))
            facts << QStringLiteral("Weakest maturity dimension: %1 (%2/100) — gap: %3")
                         .arg(weakest->label, QString::number(weakest->value), weakest->gap);
    if (report.setupCheck)
        facts << QStringLiteral("Setup check: ") + report.setupCheck->status + QStringLiteral(" — ")
                + report.setupCheck->summary;
    // The findings can be missing at three levels: no implementation part, no list, or an empty
    // list. They become one entry of several lines, so "a" and "b" are written as "- a" and "- b"
    // under the heading.
    if (report.implementation && report.implementation->befunde && !report.implementation->befunde->empty()) {
        QStringList findings(report.implementation->befunde->begin(), report.implementation->befunde->end());
        facts << QStringLiteral("Concrete findings from the code audit:\n- ") + findings.join(QStringLiteral("\n- "));
    }
    return facts;
}

QStringList planFacts(const std::optional<ReEntryReport>& report, const std::optional<Goal>& goal)
{
    QStringList facts;
    // A reached goal is left out, so that a new plan does not aim at it again. An open one comes
    // first, ahead of the report's recommendations. The due time is made local before its date is
    // taken, as 23:30 UTC is already the next day one hour further east.
    if (goal && !goal->reached())
        facts << QStringLiteral("OWNER'S GOAL (takes priority over all recommendations): ") + goal->text
                + QStringLiteral(" — by ") + QLocale().toString(goal->due.toLocalTime().date(), QLocale::LongFormat)
                + QStringLiteral(". The mission works exactly toward this goal.");
    if (report)
        facts << reportFacts(*report);
    // Empty when there is neither an open goal nor a fact in the report; planPrompt() then says
    // that no analyses are available.
    return facts;
}

// A missing word or "auto" in any case and with blanks around it lets the step run by itself.
// Anything else, such as "approval", "manual" or an empty text, makes it wait for the user, so a
// misspelt gate holds the step back instead of letting it through.
MissionStep::Gate gateOf(const std::optional<QString>& word)
{
    if (!word || word->trimmed().toLower() == QLatin1String("auto"))
        return MissionStep::Gate::Auto;
    return MissionStep::Gate::Approval;
}

// Works like gateOf(): missing or "agent" trusts the agent's verdict, and any other word asks the
// user to confirm.
MissionStep::Verify verifyOf(const std::optional<QString>& word)
{
    if (!word || word->trimmed().toLower() == QLatin1String("agent"))
        return MissionStep::Verify::Agent;
    return MissionStep::Verify::User;
}

// Three answers: " Done " becomes "done" and gives true, "failed" gives false, and "in progress"
// gives nothing. The absent answer is kept apart from red, so that parseVerdict() can go on
// searching instead of blocking the step.
std::optional<bool> greenOf(const QString& status)
{
    static const QStringList green{QStringLiteral("done"), QStringLiteral("green"), QStringLiteral("ok"),
                                   QStringLiteral("success")};
    static const QStringList red{QStringLiteral("blocked"), QStringLiteral("red"), QStringLiteral("failed"),
                                 QStringLiteral("error")};
    const QString word = status.trimmed().toLower();
    if (green.contains(word))
        return true;
    if (red.contains(word))
        return false;
    return std::nullopt;
}

std::optional<StepVerdict> verdictOf(const VerdictAnswer& answer)
{
    const auto green = greenOf(answer.status);
    if (!green)
        return std::nullopt;
    // Blank evidence is replaced, so that a verdict carries a text to show and to log.
    QString evidence = answer.evidence.value_or(QString()).trimmed();
    if (evidence.isEmpty())
        evidence = *green ? QStringLiteral("done") : QStringLiteral("blocked — no reason given");
    return StepVerdict{*green, evidence};
}

} // namespace

QString planPrompt(const QString& projectName, const std::optional<ReEntryReport>& report,
                   const ProjectContext& context, const std::optional<Goal>& goal, const QString& workingStyle)
{
    const QStringList facts = planFacts(report, goal);
    // The 8 in the first rule is written out by hand and has to follow maxSteps, beyond which
    // buildMission() drops steps.
    const QStringList lines{
        QStringLiteral("You are Tavrin, a mission planner. Create a FINALIZATION MISSION for the project \"")
            + projectName + QStringLiteral("\": a concrete plan that really gets the recommended action done."),
        QString(),
        QStringLiteral("Facts from the analyses so far:"),
        facts.isEmpty() ? QStringLiteral("(no analyses available)") : facts.join(u'\n'),
        QString(),
        QStringLiteral("Project context:"),
        context.combined(contextBytes),
        QString(),
        QStringLiteral("Rules:"),
        QStringLiteral("- 4–8 steps. Each step is INDIVIDUALLY and objectively verifiable — \"done_when\" is the "
                       "criterion."),
        QStringLiteral("- Actions with an outward effect (upload, push, delete, purchases, posts) ALWAYS get "
                       "\"gate\":\"approval\"."),
        QStringLiteral("- Steps only a human can check externally (e.g. \"dashboard shows the build\") get "
                       "\"verify\":\"user\"."),
        QStringLiteral("- The last step is ALWAYS: commit the state (commit prefix \"mission:\") + a short summary."),
        QStringLiteral("- Local commits are allowed (reversible). Push ONLY as an approval step."),
        QStringLiteral("- \"instruction\" is the exact work order for a coding agent in the repo (English, "
                       "concrete, doable)."),
        QStringLiteral("- \"dimension_key\" is the key of the maturity dimension this mission closes (e.g. "
                       "\"release\")."),
        QString(),
        QStringLiteral("Return ONLY this JSON (no Markdown, no explanation), all values in English:"),
        QStringLiteral("{\"goal\":\"<1 line>\",\"dimension_key\":\"<key>\",\"steps\":[{\"title\":\"<short>\","
                       "\"instruction\":\"<work order>\",\"done_when\":\"<criterion>\",\"gate\":\"auto|approval\","
                       "\"verify\":\"agent|user\"}]}")};
    // The join puts no line break after the last line, so any space before the working style has
    // to come from its own block.
    return lines.join(u'\n') + ReEntryPrompt::workingStyleBlock(workingStyle);
}

std::optional<Mission> buildMission(const PlanRaw& plan, const QDateTime& now)
{
    const QString goal = plan.goal.trimmed();
    std::vector<MissionStep> steps;
    for (const PlanRaw::Step& raw : plan.steps) {
        // A blank criterion does not rule a step out; "done when" is then simply empty in the
        // prompts.
        if (raw.title.trimmed().isEmpty() || raw.instruction.trimmed().isEmpty())
            continue;
        // Tested after the unusable steps are passed over, so they do not use up places: of ten
        // raw steps with two blank ones, all eight usable ones are kept.
        if (std::ssize(steps) == maxSteps)
            break;
        // The new id is how the run loop finds the step again after the mission was replaced. The
        // evidence starts absent, which the loop relies on to tell a step waiting for approval
        // from a finished one waiting for confirmation.
        steps.push_back(MissionStep{QUuid::createUuid(), raw.title.trimmed(), raw.instruction.trimmed(),
                                    raw.doneWhen.trimmed(), gateOf(raw.gate), verifyOf(raw.verify),
                                    MissionStep::Status::Pending, std::nullopt});
    }
    // A goal without steps, or steps without a goal, makes no mission.
    if (goal.isEmpty() || steps.empty())
        return std::nullopt;
    Mission mission;
    mission.id = QUuid::createUuid();
    mission.goal = goal;
    // Left unset when the plan names no dimension.
    if (plan.dimensionKey)
        mission.dimensionKey = plan.dimensionKey->trimmed();
    mission.steps = std::move(steps);
    mission.state = Mission::State::Planned;
    mission.createdAt = now;
    mission.updatedAt = now;
    mission.turnsUsed = 0;
    return mission;
}

// Lists the steps by title and criterion alone; the instruction of a step follows in its
// stepPrompt(), so that the agent is not led to start on later work. The numbers match those of
// stepPrompt(), both counted from 1.
QString bootstrapPrompt(const Mission& mission, const ProjectContext& context)
{
    QStringList overview;
    for (qsizetype index = 0; index < std::ssize(mission.steps); ++index) {
        const MissionStep& step = mission.steps[std::size_t(index)];
        overview << QString::number(index + 1) + QStringLiteral(". ") + step.title + QStringLiteral(" — done when: ")
                + step.doneWhen;
    }
    const QStringList lines{
        QStringLiteral("You are Tavrin's mission agent and you work through a finalization mission step by step IN "
                       "THIS repo (your working directory is the repo)."),
        QString(),
        QStringLiteral("MISSION: ") + mission.goal,
        QString(),
        QStringLiteral("STEPS (overview — the driver gives you ONE step per turn):"),
        overview.join(u'\n'),
        QString(),
        QStringLiteral("Project context:"),
        context.combined(contextBytes),
        QString(),
        QStringLiteral("RULES:"),
        QStringLiteral("- Work ONLY on the step the driver gives you right now — do not jump ahead to later steps."),
        QStringLiteral("- Local commits are allowed, ALWAYS with the prefix \"mission:\"."),
        QStringLiteral("- NOTHING with an outward effect without explicit approval in the work order: no push, no "
                       "upload,   no deleting outside the repo, no purchases or posts."),
        QStringLiteral("- End EVERY reply with a verdict JSON as the last block:"),
        QStringLiteral("  {\"status\":\"done\",\"evidence\":\"<concrete proof: command + output/file>\"}"),
        QStringLiteral("  or {\"status\":\"blocked\",\"evidence\":\"<why it does not work — concretely>\"}"),
        QStringLiteral("- A \"done\" without real proof is a lie. When in doubt: \"blocked\"."),
        QStringLiteral("- Write the evidence in English.")};
    return lines.join(u'\n');
}

// Index 0 of 5 gives "STEP 1/5: ". The title is appended after the numbers are filled in, so a
// "%1" inside it stays as it is.
QString stepPrompt(const MissionStep& step, qsizetype index, qsizetype total)
{
    const QStringList lines{
        QStringLiteral("STEP %1/%2: ").arg(index + 1).arg(total) + step.title,
        QString(),
        QStringLiteral("Work order: ") + step.instruction,
        QStringLiteral("Done when: ") + step.doneWhen,
        QString(),
        QStringLiteral("Work ONLY on this step. End your reply with the verdict JSON ({\"status\":\"done\","
                       "\"evidence\":\"…\"} or {\"status\":\"blocked\",\"evidence\":\"…\"}).")};
    return lines.join(u'\n');
}

std::optional<StepVerdict> parseVerdict(const QString& reply)
{
    // Searched from the last object back to the first. A reply that quotes a "blocked" object and
    // ends with a "done" one is green. An object that does not decode or has an unknown status is
    // passed over and the one before it is tried, so a closing {"status":"in progress"} does not
    // hide a verdict above it.
    const QStringList objects = JSONRepair::allBalancedObjects(reply);
    for (auto object = objects.crbegin(); object != objects.crend(); ++object)
        if (const auto answer = JSONRepair::detail::tryDecode<VerdictAnswer>(*object))
            if (auto verdict = verdictOf(*answer))
                return verdict;
    // A second way to find the object, used when none of the balanced ones gave a verdict; its
    // status must be a known word too.
    if (const auto block = JSONRepair::extractJSON(reply))
        if (const auto answer = JSONRepair::detail::tryDecode<VerdictAnswer>(*block))
            return verdictOf(*answer);
    return std::nullopt;
}

} // namespace tavrin::MissionPlanner
