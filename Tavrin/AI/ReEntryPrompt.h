#pragma once

// The prompts that ask a model for a project's analysis report: the full analysis from an
// editable template, the fast rating built here, and the block that makes the user's own
// working style binding for the proposed steps. Pure functions: safe on any thread.

#include "Tavrin/AI/AnalysisInput.h"

#include <QString>

namespace tavrin {

struct ProjectContext;

namespace ReEntryPrompt {

// The input's template (the built-in one when absent or empty) with its placeholders filled
// from the project's facts, followed by the working-style block.
QString build(const AnalysisInput& input);

// The fast rating prompt: git facts, the project context (4,000 bytes), the short JSON shape
// and the working-style block.
QString buildFast(const AnalysisInput& input, const ProjectContext& context);

// The block to append for a working style; empty when the style is blank.
QString workingStyleBlock(const QString& workingStyle);

} // namespace ReEntryPrompt
} // namespace tavrin
