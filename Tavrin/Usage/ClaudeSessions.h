#pragma once

// The Claude Code sessions running on this computer, read from the small JSON file each session
// keeps in the sessions folder: waiting ones first (the longest wait leading), then busy ones,
// then idle and unknown ones (the latest change leading). Read only; blocking file reads, so the
// store calls `load` on a worker.

#include "Tavrin/Usage/ClaudeSession.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace tavrin::ClaudeSessions {

using IsAlive = std::function<bool(qint32 pid)>;

// BRUMMHOLT_SESSIONS_DIR when set and not empty, else ~/.claude/sessions; read on every call.
QString defaultDir();

// A pid above 0 whose process exists: signal 0 reaches it or is refused for lack of permission.
bool processAlive(qint32 pid);

// The live sessions of the folder's "*.json" files (exactly that extension, not recursive),
// sorted. Unreadable folders and files, files that are no session and dead processes are
// left out.
std::vector<ClaudeSession> load(const QString& dir, const IsAlive& isAlive = processAlive);

// One session file; absent unless it is a JSON object with a whole-number "pid" that fits 32
// bits and a text "cwd".
std::optional<ClaudeSession> parse(const QByteArray& bytes);

// Stable: waiting, busy, then idle and unknown; waiting by earliest status change, the others
// by latest; a missing time counts as the distant past.
std::vector<ClaudeSession> sorted(std::vector<ClaudeSession> sessions);

// The waiting sessions, in order, that have waited at least `minutes` at `now`; a session
// without a status time has just started waiting.
std::vector<ClaudeSession> waitingFor(const std::vector<ClaudeSession>& sessions, double minutes, const QDateTime& now);

} // namespace tavrin::ClaudeSessions
