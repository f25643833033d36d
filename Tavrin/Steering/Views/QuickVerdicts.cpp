/*
 * Builds a row's verdict buttons and turns a pressed one back into a decision. offered() gives
 * each button a key from keyOf(), and chosen() parses that key with enumFromString, so both
 * directions must keep the same text form.
 */
#include "Tavrin/Steering/Views/QuickVerdicts.h"

#include "Tavrin/ReadModel/Views/VerdictLook.h"

namespace tavrin::QuickVerdicts {

namespace {

QuickChoice choiceFor(Verdict verdict, const std::optional<QString>& mergeTarget, bool proposed)
{
    QuickChoice choice;
    choice.key = keyOf(verdict);
    if (proposed)
        choice.tint = VerdictLook::color(verdict);
    if (verdict == Verdict::Merge) {
        const QString target = mergeTarget.value_or(QStringLiteral("?"));
        choice.title = QStringLiteral("Merge into ") + target;
        choice.tooltip = QStringLiteral("Merge → ") + target;
    } else {
        choice.title = VerdictLook::label(verdict);
        choice.tooltip = choice.title;
    }
    return choice;
}

} // namespace

QList<QuickChoice> offered(Verdict proposed, const std::optional<QString>& mergeTarget)
{
    QList<QuickChoice> choices{choiceFor(proposed, mergeTarget, true)};
    for (const Verdict other : {Verdict::Weiter, Verdict::Park, Verdict::Stopp, Verdict::Merge}) {
        // Park proposed without a target gives Park, Weiter, Stopp; a proposed Merge without one
        // still comes first, titled “Merge into ?”.
        if (other == proposed || (other == Verdict::Merge && !mergeTarget))
            continue;
        choices.push_back(choiceFor(other, mergeTarget, false));
    }
    return choices;
}

QString keyOf(Verdict verdict)
{
    return enumToString(verdict);
}

std::optional<Chosen> chosen(const QString& key, const std::optional<QString>& mergeTarget)
{
    const std::optional<Verdict> verdict = enumFromString<Verdict>(key);
    if (!verdict)
        return std::nullopt;
    // Merge without a target still yields a choice, so a present result doesn't prove that
    // mergeInto is set.
    return Chosen{*verdict, *verdict == Verdict::Merge ? mergeTarget : std::nullopt};
}

} // namespace tavrin::QuickVerdicts
