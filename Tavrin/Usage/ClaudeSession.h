#pragma once

// One running Claude Code session as its session file describes it.

#include <QDateTime>
#include <QString>

#include <optional>

namespace tavrin {

struct ClaudeSession {
    enum class Status { waiting, busy, idle, unknown };

    qint32 pid = 0;
    QString sessionId; // may be empty
    QString name;
    QString cwd;
    Status status = Status::unknown;
    QString entrypoint; // "claude-desktop" for sessions of the desktop application
    std::optional<QDateTime> startedAt;
    std::optional<QDateTime> statusSince;
    QString socket; // messaging socket path; empty when the session offers none

    // The session's key: its session id, or "pid-" and the process id when that is empty.
    QString id() const;

    bool operator==(const ClaudeSession&) const = default;
};

// "waiting", "busy", "idle" or "unknown".
QString statusWord(ClaudeSession::Status status);

} // namespace tavrin
