#pragma once

// Linux caps one command-line argument at 128 KiB (MAX_ARG_STRLEN, the closing NUL included).
// Agents that take their prompt as one argument must check it first: a longer prompt goes
// on standard input where the tool reads it there, and is refused with a clear error where
// it does not, so that a run never fails unexplained.

#include <QString>

namespace tavrin::PromptArgument {

inline constexpr qsizetype maxBytes = 128 * 1024 - 1;

bool fits(const QString& prompt);
// "The prompt is N KiB; <tool> takes it as one command-line argument, which holds at most 128 KiB."
QString tooLongMessage(const QString& tool, const QString& prompt);

} // namespace tavrin::PromptArgument
