#pragma once

// The analysis prompts as the agent and endpoint back ends send them, built from the
// caller's analysis input and, where asked, a digest of the project folder.

#include "Tavrin/AI/AnalysisInput.h"

#include <QString>

#include <optional>

namespace tavrin::AnalysisPrompt {

// The fast rating prompt with the digest of the project folder.
QString fast(const AnalysisInput& input);

// The template prompt; `contextIntro` and the project's digest (8,000 bytes) follow it when given.
QString deep(const AnalysisInput& input, const std::optional<QString>& contextIntro);

// `deep` or `fast`, as the run asks; `contextIntro` matters only to a deep run.
QString forDepth(const AnalysisInput& input, bool deep, const std::optional<QString>& contextIntro);

} // namespace tavrin::AnalysisPrompt
