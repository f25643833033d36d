/*
 * Turns a mission's state and its project's facts into plain values for display: words, tones,
 * paragraphs and button lists. The functions keep no state between calls and touch no widget, so
 * they can be called in any order and compared by value. A dimension is first resolved to a label,
 * which can then be joined into the subtitle; the footer is chosen as button values, which are
 * given their captions separately.
 */
#include "Tavrin/Missions/MissionTabText.h"

#include "Tavrin/Missions/MissionRunner.h"
#include "Tavrin/Records/Report/DimensionScore.h"

#include <QStringList>

#include <algorithm>

namespace tavrin::MissionTabText {

using State = Mission::State;

// The switch has no default, so a compiler that checks enum switches can point out a state added
// later. Cancelled leaves the switch and shares the final return, which also gives every path a
// value.
PillLook pill(State state)
{
    switch (state) {
    case State::Planned:
        return {QStringLiteral("ready"), Tone::blue};
    case State::Running:
        return {QStringLiteral("running"), Tone::orange};
    case State::Gated:
        return {QStringLiteral("approval"), Tone::orange};
    case State::Paused:
        return {QStringLiteral("paused"), Tone::yellow};
    case State::Done:
        return {QStringLiteral("done"), Tone::green};
    case State::Failed:
        return {QStringLiteral("failed"), Tone::red};
    case State::Cancelled:
        break;
    }
    return {QStringLiteral("cancelled"), Tone::secondary};
}

QString subtitle(const std::optional<QString>& projectName, const std::optional<QString>& dimensionLabel)
{
    // Only an absent part is dropped, and the separator comes from the join, so it appears just
    // between two parts: "Shop" and "Tests" give "Shop · Tests", "Shop" alone gives "Shop".
    QStringList parts;
    for (const auto& part : {projectName, dimensionLabel})
        if (part)
            parts << *part;
    return parts.join(QStringLiteral(" · "));
}

std::optional<QString> dimensionLabel(const Mission& mission,
                                      const std::optional<std::vector<DimensionScore>>& dimensions)
{
    if (!mission.dimensionKey)
        return std::nullopt;
    if (dimensions) {
        // The search projects each score to its key and stops at the first match, so with
        // duplicate keys the earlier label wins.
        const auto found = std::ranges::find(*dimensions, *mission.dimensionKey, &DimensionScore::key);
        if (found != dimensions->end())
            return found->label;
    }
    return mission.dimensionKey;
}

WorkRunNotice runNotice(const RunFacts& facts)
{
    // The fallback setting counts only when the provider is exactly "claude" or "codex"; with any
    // other provider the notice does not speak of a takeover.
    const bool switches = facts.subscriptionFallback
        && (facts.aiProvider == QLatin1String("claude") || facts.aiProvider == QLatin1String("codex"));
    // An unknown origin is treated like a foreign one, so a name must be typed unless the repo is
    // known to be otherwise and is no fork.
    const bool needsTypedName = facts.isFork || facts.origin == RepoOrigin::Foreign
        || facts.origin == RepoOrigin::Unknown;
    QStringList paragraphs{
        QStringLiteral("Runs headless with Bash, Edit and Write in ") + facts.path
            + QStringLiteral(". Changes land directly in the working tree; local commits are allowed."),
        QStringLiteral("Push only after approval — the approval gates are a prompt convention, not a permission "
                       "boundary.")};
    // A Claude run with the fallback on also lands here, since Codex may take over midway:
    // "claude" with fallback gets this text plus the takeover sentence, "codex" without fallback
    // gets it without that sentence, and "claude" without fallback gets the shorter one below.
    if (facts.aiProvider == QLatin1String("codex") || switches)
        paragraphs << QStringLiteral(
                          "Codex uses a workspace-write sandbox and the repository's execution rules. Claude "
                          "uses the repository's Claude Code project settings. ")
                + (switches ? QStringLiteral("The other subscription may take over between confirmed steps. ")
                            : QString())
                + QStringLiteral("An interrupted step is stopped for a state check before it can be repeated.");
    else
        paragraphs << QStringLiteral("The repo brings its own Claude Code project settings (allow rules, hooks).");
    // Being a fork decides the wording even when the origin is foreign as well. The name quoted
    // here is the same displayName that stands in the title.
    if (needsTypedName)
        paragraphs << (facts.isFork ? QStringLiteral("Fork (according to GitHub)") : QStringLiteral("Foreign repo"))
                + QStringLiteral(" — type the project name “") + facts.displayName + QStringLiteral("” to confirm.");
    return {(facts.resume ? QStringLiteral("Resume") : QStringLiteral("Start")) + QStringLiteral(" Mission in “")
                + facts.displayName + QStringLiteral("”?"),
            paragraphs.join(QStringLiteral("\n\n")), needsTypedName};
}

std::vector<FooterButton> footer(State state, bool driving, bool needsStateCheck, bool hasProject)
{
    // Resume is built once for the paused and failed states. It stays in the list but is disabled
    // while a state check is due, so an interrupted step can't be repeated unchecked.
    const FooterButton resume{Button::resume, true, !needsStateCheck, true};
    switch (state) {
    case State::Planned:
        // A planned mission that is already being driven gets the running buttons, so it can be
        // neither discarded nor started a second time from here.
        if (driving)
            return {{Button::cancel}, {Button::inBackground}};
        return {{Button::discard}, {Button::startMission, true, true, true}};
    case State::Running:
        return {{Button::cancel}, {Button::inBackground}};
    case State::Gated:
        // While the loop waits, the gate card holds the one Cancel beside its decision.
        if (driving)
            return {{Button::inBackground}};
        return {{Button::cancel}, {Button::inBackground}};
    case State::Paused: {
        // With a state check due the result is Cancel, the check, then a disabled Resume; without
        // one it is Cancel and an enabled Resume.
        std::vector<FooterButton> buttons{{Button::cancel}};
        if (needsStateCheck)
            buttons.push_back({Button::stateCheck});
        buttons.push_back(resume);
        return buttons;
    }
    case State::Done: {
        std::vector<FooterButton> buttons;
        // Measuring again needs a project to measure; without one, Close stands alone and is the
        // default either way.
        if (hasProject)
            buttons.push_back({Button::measureAgain, true});
        buttons.push_back({Button::close, false, true, true});
        return buttons;
    }
    case State::Failed: {
        std::vector<FooterButton> buttons{{Button::generateNew}};
        if (needsStateCheck)
            buttons.push_back({Button::stateCheck});
        buttons.push_back(resume);
        buttons.push_back({Button::close});
        return buttons;
    }
    case State::Cancelled:
        break;
    }
    // Reached for a cancelled mission, which can't be resumed: only a new one can be generated,
    // and that only with a project.
    std::vector<FooterButton> buttons;
    if (hasProject)
        buttons.push_back({Button::generateNew});
    buttons.push_back({Button::close, false, true, true});
    return buttons;
}

QString buttonText(Button button)
{
    // generateNew breaks out to the last return, so each enumerator has a caption and the function
    // ends in a value.
    switch (button) {
    case Button::cancel:
        return QStringLiteral("Cancel");
    case Button::inBackground:
        return QStringLiteral("In Background");
    case Button::discard:
        return QStringLiteral("Discard");
    case Button::startMission:
        return QStringLiteral("Start Mission");
    case Button::stateCheck:
        return QStringLiteral("I checked the interrupted step…");
    case Button::resume:
        return QStringLiteral("Resume");
    case Button::measureAgain:
        return QStringLiteral("Measure Maturity Again");
    case Button::close:
        return QStringLiteral("Close");
    case Button::generateNew:
        break;
    }
    return QStringLiteral("Generate New Mission");
}

QString turns(qint64 turnsUsed)
{
    return QStringLiteral("Turns %1/%2").arg(turnsUsed).arg(MissionRunner::turnBudget);
}

QString reviewLine(qsizetype steps)
{
    return QString::number(steps)
        + QStringLiteral(" steps · steps with an outside effect stop and wait for your approval.");
}

} // namespace tavrin::MissionTabText
