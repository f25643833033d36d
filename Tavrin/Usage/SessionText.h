#pragma once

// The words the sessions list and the session page use for a running agent session: its
// status, its group in the list, the grey line under its name and the line of a sent message.

#include "Tavrin/Usage/ClaudeSession.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin::SessionText {

// "waiting for you", "working", "idle", "status unknown".
QString statusWord(ClaudeSession::Status status);
// The same with its first letter in upper case, as the page shows it.
QString statusHeading(ClaudeSession::Status status);
// "Waiting for you", "Working", "Idle" (idle and unknown sessions share it).
QString groupTitle(ClaudeSession::Status status);

// What the grey line of a session's row names.
struct RowFacts {
    std::optional<QString> projectName; // none: the session's folder belongs to no project
    QString cwd;
    ClaudeSession::Status status = ClaudeSession::Status::Unknown;
    std::optional<QDateTime> statusSince;
    bool parked = false;
    bool stopped = false;
    bool codexToo = false; // Codex works in the same project
};

// "alpha · working 5 minutes ago · project is parked · Codex works here too".
QString rowSubtitle(const RowFacts& facts, const QDateTime& now);

// The relative time of a moment ("5 minutes ago", "yesterday"); empty without one.
QString since(const std::optional<QDateTime>& moment, const QDateTime& now);

// "Claude app" for a session of the Claude app, else "Terminal".
QString origin(const ClaudeSession& session);

} // namespace tavrin::SessionText
