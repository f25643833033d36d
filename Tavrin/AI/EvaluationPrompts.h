#pragma once

// The attitude every judgement of a project's worth is made with (an opportunity-seeking
// product lead, not an auditor), the owner's taste calibration appended to it, and the two
// verdict prompts that several back ends share.

#include <QString>

namespace tavrin {

struct ProjectContext;

namespace EvaluationPrompts {

// The fixed stance paragraph alone.
QString stance();

// The stance, followed by a blank line and the taste calibration's anchors when taste.json
// holds them. Read afresh on every call, so a new calibration counts with the next prompt.
QString calibratedStance();

// The demand verdict prompt for a project: role sentence, calibrated stance, the project's
// context (12,000 bytes) and the answer instruction.
QString demandVerdictPrompt(const ProjectContext& context);
// Gathers the context of the project folder first (reads files and runs git).
QString demandVerdictPrompt(const QString& projectPath);

// The fixed implementation audit prompt; the agent reads the code itself, so it carries no context.
QString implementationAuditPrompt();

} // namespace EvaluationPrompts
} // namespace tavrin
