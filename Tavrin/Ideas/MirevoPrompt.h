#pragma once

// From a local project to the AI's prompt and back: the project's own words about itself
// (masked and capped), the fixed instructions around them, and the readers of what the AI and
// the idea service answer. Nothing here keeps state; context() reads files and runs git, so
// its caller keeps it off the GUI thread.

#include "Tavrin/Ideas/MirevoAsk.h"
#include "Tavrin/Ideas/MirevoDraft.h"

#include <QString>

#include <optional>

namespace tavrin::MirevoPrompt {

// Longest context handed to the AI, in characters as the reader counts them.
constexpr qsizetype contextLimit = 14000;

QString context(const QString& path);
QString prompt(const QString& context, MirevoDraft::Language language);
// The JSON object between the answer's first "{" and last "}"; none without one or a title.
std::optional<MirevoDraft> parse(const QString& answer);
// The owner's Markdown without its "not yet public" sections.
QString withoutLocalSection(const QString& markdown);
MirevoAsk existingAsk(const QString& ideaText);
// The "mirevo_id:" of the file's front matter; none for a placeholder or without one.
std::optional<QString> linkedId(const QString& fileText);

} // namespace tavrin::MirevoPrompt
