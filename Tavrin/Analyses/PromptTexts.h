#pragma once

// What the prompt list and the prompt and command pages show, derived from the library's
// values: row texts, the page frame, whether a draft can be saved, and the link lines.

#include "Tavrin/Analyses/PromptLibrary.h"

#include <QString>

#include <optional>

namespace tavrin::promptTexts {

// The page name of a prompt not saved yet.
inline const QString newPromptName = QStringLiteral("+");

// "/name · $name"
QString rowTitle(const QString& name);
// The description, or the first 90 characters of the body when it has none.
QString rowSubtitle(const PromptLibrary::Prompt& prompt);
// The description in the command file's front matter; empty without one.
QString commandSubtitle(const PromptLibrary::Command& command);

// A new prompt is dirty once it has a name or a body; an existing one when the draft differs
// from what is stored, as typed.
bool dirty(const QString& pageName, const PromptLibrary::Prompt& draft,
           const std::optional<PromptLibrary::Prompt>& original);
// Dirty, with a name and a body that is more than blanks.
bool canSave(bool dirty, const PromptLibrary::Prompt& draft);
// The draft as it is saved: the name without outer blanks, in lower case.
PromptLibrary::Prompt normalised(const PromptLibrary::Prompt& draft);

// The frame of the prompt page: "new" / "unsaved" / "saved", the title and the meta line.
QString statusWord(const QString& pageName, bool dirty);
QString title(const QString& pageName);
std::optional<QString> meta(const QString& pageName);

// One agent's line under "Linked".
struct LinkLine {
    QString text;
    bool emphasised = false; // drawn semibold: something to do or to look at
    bool operator==(const LinkLine&) const = default;
};
// `agent` "Claude Code" or "Codex", `command` as typed there ("/name", "$name").
LinkLine linkLine(const QString& agent, const QString& command, PromptLibrary::LinkState state,
                  const QString& location);

// "unsaved" while the command is missing or its text was edited, else "saved".
QString commandStatusWord(const std::optional<PromptLibrary::Command>& command, const QString& text);

} // namespace tavrin::promptTexts
