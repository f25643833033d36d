#pragma once

// The readers of what comes from outside about an idea: the AI's draft answer, the text of an
// idea the service returns, and the owner's MIREVO.md. None keeps state or fails: what cannot
// be read gives nothing.

#include "Tavrin/Ideas/MirevoAsk.h"
#include "Tavrin/Ideas/MirevoDraft.h"

#include <QString>

#include <optional>

namespace tavrin::MirevoReading {

// The JSON object between the answer's first "{" and last "}"; none without one or a title.
std::optional<MirevoDraft> parse(const QString& answer);
// The owner's Markdown without its "not yet public" sections.
QString withoutLocalSection(const QString& markdown);
MirevoAsk existingAsk(const QString& ideaText);
// The "mirevo_id:" of the file's front matter; none for a placeholder or without one.
std::optional<QString> linkedId(const QString& fileText);

} // namespace tavrin::MirevoReading
