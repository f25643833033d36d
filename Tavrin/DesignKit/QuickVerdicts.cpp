/*
 * Lists the choices for one proposed verdict: the tinted proposal first, then the others in a
 * fixed order.
 */
#include "Tavrin/DesignKit/QuickVerdicts.h"

#include "Tavrin/DesignKit/VerdictLook.h"

namespace tavrin::QuickVerdicts {

namespace {

Choice choiceFor(Verdict verdict, const std::optional<QString>& mergeTarget, bool proposed)
{
    Choice choice;
    choice.verdict = verdict;
    choice.tinted = proposed;
    if (verdict == Verdict::Merge) {
        // The question mark appears only when Merge itself is proposed without a target; mergeInto
        // then stays empty.
        const QString target = mergeTarget.value_or(QStringLiteral("?"));
        choice.title = QStringLiteral("Merge into ") + target;
        choice.tooltip = QStringLiteral("Merge → ") + target;
        choice.mergeInto = mergeTarget;
    } else {
        choice.title = VerdictLook::label(verdict);
        choice.tooltip = choice.title;
    }
    return choice;
}

} // namespace

std::vector<Choice> offered(Verdict proposed, const std::optional<QString>& mergeTarget)
{
    std::vector<Choice> choices{choiceFor(proposed, mergeTarget, true)};
    // With Park proposed and no target the result is Park, Weiter, Stopp; with a target, Merge
    // follows.
    for (const Verdict other : {Verdict::Weiter, Verdict::Park, Verdict::Stopp, Verdict::Merge}) {
        if (other == proposed || (other == Verdict::Merge && !mergeTarget))
            continue;
        choices.push_back(choiceFor(other, mergeTarget, false));
    }
    return choices;
}

} // namespace tavrin::QuickVerdicts
