#pragma once

// Reading one line of a Claude Code transcript (JSON lines below ~/.claude/projects).

#include "Tavrin/Usage/UsageEntry.h"

#include <QByteArrayView>

#include <optional>

namespace tavrin::ClaudeUsage {

// The usage of an assistant line, or absent for every other line. Lines without the texts
// "usage" (quoted) and "type":"assistant" are turned away before any JSON parsing, which is
// what keeps a pass over large transcripts cheap.
std::optional<Entry> parseLine(QByteArrayView line);

// "Opus", "Sonnet", "Haiku" or "Fable" for a model id that names one of them (lower case,
// tried in that order); any other id is its own family.
QString family(const QString& model);

} // namespace tavrin::ClaudeUsage
