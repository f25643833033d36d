#pragma once

// Which coding agents work in which project right now: the running Claude Code and Codex
// processes, each mapped to a project by its working folder, plus Codex sessions that show only
// as recently written session logs. Processes are read from /proc (command line and working
// folder). Functions without state; sample() blocks.

#include "Tavrin/ReadModel/AgentSessions.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <stop_token>
#include <vector>

namespace tavrin::SessionWatch {

// A running process as the watch sees it.
struct Process {
    qint64 pid = 0;
    QString command; // the program as started: its path when it was started by path
};

inline constexpr qint64 codexLogWindowSeconds = 600;

// "Claude" for a command inside ".../claude/versions/" or named claude, "Codex" for one named
// codex (names compared lower-cased); none for anything else.
std::optional<QString> toolOf(const QString& command);

// The working folder recorded in the first non-empty line of a Codex session log
// (payload.cwd), read from at most its first mebibyte.
std::optional<QString> codexCwd(const QString& logFile);

// Codex sessions of logs written within `windowSeconds` before `now`, from the folders of today
// and yesterday (root/yyyy/MM/dd, local calendar).
std::vector<Session> codexLogSessions(const std::vector<Project>& projects, const QDateTime& now, qint64 windowSeconds,
                                      const QString& root);

// The processes of this machine (/proc).
std::vector<Process> runningProcesses();

// Agent processes in known projects, then the recent Codex logs under `codexRoot`, repeats of
// tool and project dropped. Blocking; a stop request ends it between two processes and throws
// Cancelled.
std::vector<Session> sample(const std::vector<Project>& projects, const QDateTime& now, const QString& codexRoot,
                            std::stop_token stop = {});

} // namespace tavrin::SessionWatch
