/*
 * Measures prompts by their UTF-8 bytes, not their characters, to tell whether one fits a
 * command-line argument, and words the refusal.
 */
#include "Tavrin/AI/PromptArgument.h"

namespace tavrin::PromptArgument {

bool fits(const QString& prompt)
{
    return prompt.toUtf8().size() <= maxBytes;
}

QString tooLongMessage(const QString& tool, const QString& prompt)
{
    // Rounds up, so 131,073 bytes read as 129 KiB.
    const qsizetype kib = (prompt.toUtf8().size() + 1023) / 1024;
    return QStringLiteral(
               "The prompt is %1 KiB; %2 takes it as one command-line argument, which holds at most 128 KiB.")
        .arg(kib)
        .arg(tool);
}

} // namespace tavrin::PromptArgument
