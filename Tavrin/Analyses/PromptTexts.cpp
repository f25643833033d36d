/*
 * Derives display texts and save rules from the values passed in, without state or disk access.
 * The page name "+" marks a prompt not saved yet and is tested first wherever it matters, because
 * it is no real command name. The flag that canSave() and statusWord() take is the result of
 * dirty().
 */
#include "Tavrin/Analyses/PromptTexts.h"

#include "common/Text.h"

namespace tavrin::promptTexts {

namespace {

constexpr qsizetype subtitleBodyLength = 90;

} // namespace

QString rowTitle(const QString& name)
{
    return u'/' + name + QStringLiteral(" · $") + name;
}

QString rowSubtitle(const PromptLibrary::Prompt& prompt)
{
    return prompt.description.isEmpty() ? text::graphemePrefix(prompt.body, subtitleBodyLength) : prompt.description;
}

QString commandSubtitle(const PromptLibrary::Command& command)
{
    return PromptLibrary::parse(command.text).description;
}

bool dirty(const QString& pageName, const PromptLibrary::Prompt& draft,
           const std::optional<PromptLibrary::Prompt>& original)
{
    // There is nothing stored to compare with, so content decides; a description alone does not
    // make a new prompt dirty.
    if (pageName == newPromptName)
        return !draft.body.isEmpty() || !draft.name.isEmpty();
    // A missing original counts as dirty, since the draft is then stored nowhere. The comparison
    // is exact, so one added trailing space is an edit.
    return !original || draft != *original;
}

bool canSave(bool dirty, const PromptLibrary::Prompt& draft)
{
    return dirty && !draft.name.isEmpty() && !draft.body.trimmed().isEmpty();
}

PromptLibrary::Prompt normalised(const PromptLibrary::Prompt& draft)
{
    // Only the name changes: " Water-Fall " becomes "water-fall", while description and body keep
    // their blanks and case.
    return {PromptLibrary::trimBlanks(draft.name).toLower(), draft.description, draft.body};
}

QString statusWord(const QString& pageName, bool dirty)
{
    // A new prompt reads "new" whether or not anything was typed; the flag matters only for
    // existing ones.
    if (pageName == newPromptName)
        return QStringLiteral("new");
    return dirty ? QStringLiteral("unsaved") : QStringLiteral("saved");
}

QString title(const QString& pageName)
{
    return pageName == newPromptName ? QStringLiteral("New Prompt") : u'/' + pageName;
}

std::optional<QString> meta(const QString& pageName)
{
    if (pageName == newPromptName)
        return std::nullopt;
    return QStringLiteral("In Claude Code: /") + pageName + QStringLiteral(" · in Codex: $") + pageName;
}

LinkLine linkLine(const QString& agent, const QString& command, PromptLibrary::LinkState state, const QString& location)
{
    const QString start = agent + QStringLiteral(": ") + command;
    switch (state) {
    case PromptLibrary::LinkState::linked:
        return {start + QStringLiteral(" — linked"), false};
    case PromptLibrary::LinkState::absent:
        return {start + QStringLiteral(" — not linked yet, Save does it"), true};
    case PromptLibrary::LinkState::occupied:
        // Leaves the switch for the return at the end, which also gives any unexpected value a
        // result. Only a linked prompt is drawn without emphasis.
        break;
    }
    return {start + QStringLiteral(" — something else is already there (") + location + QStringLiteral("); left alone"),
            true};
}

QString commandStatusWord(const std::optional<PromptLibrary::Command>& command, const QString& text)
{
    // The missing command is tested first, which keeps the text comparison from reading an empty
    // optional.
    return !command || text != command->text ? QStringLiteral("unsaved") : QStringLiteral("saved");
}

} // namespace tavrin::promptTexts
