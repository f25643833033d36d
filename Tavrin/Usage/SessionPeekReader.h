#pragma once

// Finds a running session's transcript and reads its tail into a SessionPeek. Holds no state and
// touches nothing but that one file; blocking, so callers run it on a worker.

#include "Tavrin/Usage/ClaudeSession.h"
#include "Tavrin/Usage/SessionPeek.h"

#include <QByteArrayView>
#include <QHash>
#include <QJsonObject>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin::SessionPeekReader {

// At most this much of a transcript's end is read, however long the session has run.
inline constexpr qint64 tailBytes = 4 * 1024 * 1024;

// BRUMMHOLT_TRANSCRIPTS_DIR when set and not empty, else ~/.claude/projects; read on every call.
QString projectsRoot();

// root/<encoded cwd>/<sessionId>.jsonl, read from at most its last 4 MiB (a cut first line is
// dropped). Absent for an empty session id or a transcript that does not exist or cannot be
// opened.
std::optional<SessionPeek> peek(const QString& cwd, const QString& sessionId, const QString& root);

// The peeks of the sessions that have a transcript, by session key, read side by side. Blocks:
// never call it on the GUI thread.
QHash<QString, SessionPeek> peekAll(const std::vector<ClaudeSession>& sessions, const QString& root);

// The peek of transcript lines separated by line feeds, oldest first; lines that are no
// usable record are passed over.
SessionPeek parse(QByteArrayView text);

// The prompt as a human wrote it, trimmed; absent when empty or when it is a command marker
// ("<…"), an image placeholder or an interruption note.
std::optional<QString> humanText(const QString& text);

// "Name: detail": the first line of the first text among the input's command, file path,
// description, url and pattern, cut to 160 characters; the name alone without one.
QString label(const QString& name, const QJsonObject& input);

} // namespace tavrin::SessionPeekReader
