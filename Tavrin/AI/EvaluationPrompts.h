#pragma once

// The attitude every judgement of a project's worth is made with (an opportunity-seeking
// product lead, not an auditor), the owner's taste calibration appended to it, and the two
// verdict prompts that several back ends share. The calibration comes in as a value: whoever
// owns taste.json reads it afresh for each prompt, so a new calibration counts with the next one.

#include <QString>

#include <optional>

namespace tavrin {

struct ProjectContext;

namespace EvaluationPrompts {

// The fixed stance paragraph alone.
QString stance();

// The stance, followed by a blank line and the taste calibration's anchors when there are any
// (an empty text counts: it still adds the blank line).
QString calibratedStance(const std::optional<QString>& tasteAnchors);

// The demand verdict prompt for a project: role sentence, calibrated stance, the project's
// context (12,000 bytes) and the answer instruction.
QString demandVerdictPrompt(const ProjectContext& context, const std::optional<QString>& tasteAnchors);
// Gathers the context of the project folder first (reads files and runs git).
QString demandVerdictPrompt(const QString& projectPath, const std::optional<QString>& tasteAnchors);

// The fixed implementation audit prompt; the agent reads the code itself, so it carries no context.
QString implementationAuditPrompt();

} // namespace EvaluationPrompts
} // namespace tavrin
