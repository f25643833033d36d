#pragma once

// When the coding agent last worked in each project: the newest session transcript ("jsonl")
// in the agent's folder for that project. Blocking file reads; the store calls it on a worker.

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <stop_token>

namespace tavrin::ClaudeActivity {

// The agent's folder name for a project path: every character that is not an ASCII letter
// or digit becomes "-".
QString encodedDirName(const QString& path);
// Per path, the newest modification time of a non-hidden "*.jsonl" in root/<encoded path>;
// paths without one are left out, an unreadable folder contributes nothing. A stop request
// ends it between two paths with Cancelled.
QHash<QString, QDateTime> lastSessions(const QStringList& paths, const QString& root, std::stop_token stop = {});
// <home>/.claude/projects
QString defaultRoot();

} // namespace tavrin::ClaudeActivity
