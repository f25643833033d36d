#pragma once

// One running Claude Code session, as its session file describes it.

#include <QDateTime>
#include <QString>

#include <optional>

namespace tavrin {

struct ClaudeSession {
    enum class Status { Waiting, Busy, Idle, Unknown };

    qint32 pid = 0;
    QString sessionId; // empty when the file names none
    QString name; // the file's name, else the last component of cwd
    QString cwd;
    Status status = Status::Unknown;
    QString entrypoint; // "claude-desktop" for a session of the Claude app
    std::optional<QDateTime> startedAt;
    std::optional<QDateTime> statusSince; // the last change of status
    QString socket; // the session's messaging socket; empty when it offers none

    // The session's key: its session id, else "pid-<pid>".
    QString id() const;

    // "waiting", "busy", "idle", "unknown"; any other text reads as unknown.
    static QString statusText(Status status);
    static Status statusOf(const QString& text);

    bool operator==(const ClaudeSession&) const = default;
};

} // namespace tavrin
