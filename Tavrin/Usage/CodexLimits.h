#pragma once

// Codex writes its current usage limits into some lines of its session logs (JSON lines below
// ~/.codex/sessions). These readers turn the newest such line into the same Limits value that
// Claude Code's readings use. Nothing is written.

#include "Tavrin/AI/ClaudeUsage.h"

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>

namespace tavrin::ClaudeUsage {

// The readings of one log line ("primary" first, then "secondary"), only those whose reset lies
// after `now`; absent when the line carries none.
std::optional<Limits> parseCodexLine(QStringView line, const QDateTime& now);

// The newest readings below `root`: the 20 most recently changed .jsonl files of the last seven
// days, each searched backwards through its last 512,000 bytes. Absent when none has any.
std::optional<Limits> readCodexLimits(const QString& root, const QDateTime& now);

} // namespace tavrin::ClaudeUsage
