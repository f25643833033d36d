#pragma once

// From a local project to the AI's prompt: the project's own words about itself (masked and
// capped) and the fixed instructions around them. context() reads files and runs git, so its
// caller keeps it off the GUI thread.

#include "Tavrin/Ideas/MirevoDraft.h"

#include <QString>

namespace tavrin::MirevoPrompt {

// Longest context handed to the AI, in characters as the reader counts them.
constexpr qsizetype contextLimit = 14000;

QString context(const QString& path);
QString prompt(const QString& context, MirevoDraft::Language language);

} // namespace tavrin::MirevoPrompt
