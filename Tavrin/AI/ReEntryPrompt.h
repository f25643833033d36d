#pragma once

// The prompts that ask a model for a project's analysis report: the full analysis from an
// editable template, the fast rating built here, and the block that makes the user's own
// working style binding for the proposed steps. Pure functions: safe on any thread.

#include <QByteArray>
#include <QString>

#include <optional>

namespace tavrin {

struct ProjectContext;

namespace ReEntryPrompt {

// The template (the built-in one when absent or empty) with its placeholders filled from the
// project's `.wibbelt` record, followed by the working-style block.
QString build(const QByteArray& projectWibbeltData, const std::optional<QString>& templateText,
              const QString& workingStyle);

// The fast rating prompt: git facts, the project context (4,000 bytes), the short JSON shape
// and the working-style block.
QString buildFast(const QByteArray& projectWibbeltData, const ProjectContext& context, const QString& workingStyle);

// The block to append for a working style; empty when the style is blank.
QString workingStyleBlock(const QString& workingStyle);

} // namespace ReEntryPrompt
} // namespace tavrin
